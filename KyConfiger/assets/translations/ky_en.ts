<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>LangConst</name>
    <message>
        <source>有新版本</source>
        <translation>New version found</translation>
    </message>
    <message>
        <source>找到新版本，是否更新？</source>
        <translation>New version found,upgrade now?</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit Tavrond Zize</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About Tavrond Zize</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied!</translation>
    </message>
    <message>
        <source>恢复设置界面</source>
        <translation>Restore Tavrond Zize</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>正在更新软件</source>
        <translation>Upgrading...</translation>
    </message>
    <message>
        <source>APP已最小化到系统托盘
禁用可能会影响设备的功能
您可以从这里完全退出</source>
        <translation>APP has closed to system tray
You can quit app here</translation>
    </message>
    <message>
        <source>正在检查更新</source>
        <translation>Checking update</translation>
    </message>
    <message>
        <source>更新完成</source>
        <translation>Upgrade completed!</translation>
    </message>
    <message>
        <source>导入导出配置包文件名</source>
        <translation>Import/export package name</translation>
    </message>
    <message>
        <source>无法连接到更新服务</source>
        <translation>Can not connect to update service</translation>
    </message>
    <message>
        <source>已经是最新版本！</source>
        <translation>Allready new version!</translation>
    </message>
    <message>
        <source>要立即重启软件吗？</source>
        <translation>Restart APP imediately?</translation>
    </message>
    <message>
        <source>文件已损坏，已移至：</source>
        <translation>Damaged files were moved to:</translation>
    </message>
</context>
<context>
    <name>TFrameSETTINGMENU</name>
    <message>
        <source>功能设置</source>
        <translation>FEATURES</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>灯光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>宏设置</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
</context>
<context>
    <name>TFrameWelcome</name>
    <message>
        <source>请连接你的设备！!</source>
        <translation>CONNECT YOUR ZIZE</translation>
    </message>
    <message>
        <source>键盘</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>鼠标</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>氛围灯</source>
        <translation>Ambient light</translation>
    </message>
</context>
</TS>
