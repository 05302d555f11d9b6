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
    <message>
        <source>更新失败</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>有新版本。程序文件夹不可写入，请通过系统的软件包管理器更新。</source>
        <translation>New version found. The program folder is read-only: update through your system&apos;s package manager.</translation>
    </message>
    <message>
        <source>有新版本，但没有设置更新公钥，无法验证更新包，因此不安装。</source>
        <translation>New version found, but no update key is set to verify the pack, so nothing is installed.</translation>
    </message>
    <message>
        <source>更新包下载失败，未安装任何内容。</source>
        <translation>The download of the update failed; nothing was installed.</translation>
    </message>
    <message>
        <source>更新包的签名无效，未安装任何内容。</source>
        <translation>The update pack&apos;s signature is not valid; nothing was installed.</translation>
    </message>
    <message>
        <source>更新包已损坏或与新版本不符，未安装任何内容。</source>
        <translation>The update pack is damaged or does not match the new version; nothing was installed.</translation>
    </message>
    <message>
        <source>无法替换程序文件，当前版本保持不变。</source>
        <translation>The program files could not be replaced; the current version is unchanged.</translation>
    </message>
</context>
<context>
    <name>TFrameKeymap</name>
    <message>
        <source>新建</source>
        <translation>new</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>export</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore to default</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>SYNC</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>自定义区域：</source>
        <translation>Custom area:</translation>
    </message>
</context>
<context>
    <name>TFrameLight</name>
    <message>
        <source>表面灯光</source>
        <translation>Surface light</translation>
    </message>
    <message>
        <source>尾灯</source>
        <translation>Tail light</translation>
    </message>
</context>
<context>
    <name>TFrameLightSetting</name>
    <message>
        <source>表面灯光设置：</source>
        <translation>Surface light Settings:</translation>
    </message>
    <message>
        <source>尾灯设置：</source>
        <translation>Taillight Settings:</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>灯效</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>预设颜色</source>
        <translation>Preset color</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>TFrameMacro</name>
    <message>
        <source>宏</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>宏名称</source>
        <translation>Macro name</translation>
    </message>
    <message>
        <source>输入宏名称</source>
        <translation>Type macro name</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>new</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>export</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop Record</translation>
    </message>
    <message>
        <source>无延迟</source>
        <translation>no delay</translation>
    </message>
    <message>
        <source>默认延迟</source>
        <translation>Default delay</translation>
    </message>
    <message>
        <source>录制延迟</source>
        <translation>Record delay</translation>
    </message>
    <message>
        <source>宏记录</source>
        <translation>Macro record</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>clear all</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>鼠标</source>
        <translation>mouse</translation>
    </message>
    <message>
        <source>延迟</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>单击</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>右击</source>
        <translation>Right click</translation>
    </message>
    <message>
        <source>中键单击</source>
        <translation>Middle click</translation>
    </message>
    <message>
        <source>滚轮向上</source>
        <translation>Wheel up</translation>
    </message>
    <message>
        <source>滚轮向下</source>
        <translation>Wheel down</translation>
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
<context>
    <name>TFrameKeymapSetting</name>
    <message>
        <source>点击按钮选择功能</source>
        <translation>Click - button - select</translation>
    </message>
    <message>
        <source>宏</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>组合键</source>
        <translation>Combo</translation>
    </message>
    <message>
        <source>鼠标</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>程序</source>
        <translation>App</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>切换配置</source>
        <translation>Switch Profile</translation>
    </message>
</context>
<context>
    <name>TKeymapFuncFrame</name>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncMacro</name>
    <message>
        <source>宏设置</source>
        <translation>Macro settings</translation>
    </message>
    <message>
        <source>指定宏</source>
        <translation>Assign macro</translation>
    </message>
    <message>
        <source>执行方式</source>
        <translation>Excution way</translation>
    </message>
    <message>
        <source>播放一次</source>
        <translation>Play once</translation>
    </message>
    <message>
        <source>播放多次</source>
        <translation>play multi-times</translation>
    </message>
    <message>
        <source>按下播放，再按停止</source>
        <translation>play when press,press again to stop</translation>
    </message>
    <message>
        <source>播放直到松开</source>
        <translation>play util release</translation>
    </message>
</context>
<context>
    <name>TFrameKeymapFuncKeymap</name>
    <message>
        <source>改键</source>
        <translation>Remap key</translation>
    </message>
    <message>
        <source>改为按键</source>
        <translation>Change to key</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncComboKey</name>
    <message>
        <source>组合键</source>
        <translation>Key
combination</translation>
    </message>
    <message>
        <source>改为组合键</source>
        <translation>Change to combination</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncMouse</name>
    <message>
        <source>鼠标设置</source>
        <translation>Mouse settings</translation>
    </message>
    <message>
        <source>改为鼠标按键</source>
        <translation>Change to mouse button</translation>
    </message>
    <message>
        <source>左键单击</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>右键单击</source>
        <translation>Right click</translation>
    </message>
    <message>
        <source>中键单击</source>
        <translation>Middle click</translation>
    </message>
    <message>
        <source>滚轮向上</source>
        <translation>Wheel up</translation>
    </message>
    <message>
        <source>滚轮向下</source>
        <translation>Wheel down</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncText</name>
    <message>
        <source>文本设置</source>
        <translation>Text Settings</translation>
    </message>
    <message>
        <source>改为输入文本</source>
        <translation>Change to text</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncApp</name>
    <message>
        <source>程序</source>
        <translation>App</translation>
    </message>
    <message>
        <source>改为启动程序</source>
        <translation>Change to launch application</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncDisable</name>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>改为禁用此键</source>
        <translation>Change to disable</translation>
    </message>
</context>
<context>
    <name>TFramekeymapFuncSwitchProfile</name>
    <message>
        <source>切换配置</source>
        <translation>Switch profile</translation>
    </message>
    <message>
        <source>改为切换配置</source>
        <translation>Change to switch profile</translation>
    </message>
</context>
</TS>
