/*
 * Maps a constant's name to its source text through a table, then passes that text to Qt's
 * translator under one shared context. The result is the installed translation's entry, or the
 * source text itself when no translation is installed. QT_TRANSLATE_NOOP only marks each text for
 * extraction into the translation files. The translation happens at each call, so a language
 * switch shows on the next LangConst call without any cache.
 */
#include "app/uLangConsts.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// One constant: the name callers look it up by, and the source text that is also its translation
// key within kContext.
struct NamedText {
    const char* name;
    const char* source;
};

// The translation context of every constant (their source texts all differ).
constexpr const char* kContext = "LangConst";

// clang-format off
const NamedText kConstants[] = {
    {"TXT_UPGRADE_NEW_VERSION_FOUND", QT_TRANSLATE_NOOP("LangConst", "有新版本")},
    {"TXT_UPGRADE_TO_NEW_VERSION", QT_TRANSLATE_NOOP("LangConst", "找到新版本，是否更新？")},
    {"TXT_OK", QT_TRANSLATE_NOOP("LangConst", "确定")},
    {"TRAY_EXIT", QT_TRANSLATE_NOOP("LangConst", "退出")},
    {"TRAY_ABOUT", QT_TRANSLATE_NOOP("LangConst", "关于")},
    {"TEXT_COPYED", QT_TRANSLATE_NOOP("LangConst", "已复制")},
    {"TRAY_RESTORE", QT_TRANSLATE_NOOP("LangConst", "恢复设置界面")},
    {"TXT_VERSION", QT_TRANSLATE_NOOP("LangConst", "版本")},
    {"TXT_BEGIN_UPGRADE", QT_TRANSLATE_NOOP("LangConst", "正在更新软件")},
    {"TXT_APP_STILL_RUNNING", QT_TRANSLATE_NOOP("LangConst", "APP已最小化到系统托盘\n禁用可能会影响设备的功能\n您可以从这里完全退出")},
    {"TXT_CHECKING_UPGRADE", QT_TRANSLATE_NOOP("LangConst", "正在检查更新")},
    {"TXT_COMPLETE_UPGRADE", QT_TRANSLATE_NOOP("LangConst", "更新完成")},
    {"TEXT_TYPE_A_PACKAGE_NAME", QT_TRANSLATE_NOOP("LangConst", "导入导出配置包文件名")},
    {"TXT_HOST_UNREACHABLE", QT_TRANSLATE_NOOP("LangConst", "无法连接到更新服务")},
    {"TXT_NO_UPDATE_AVAILABLE", QT_TRANSLATE_NOOP("LangConst", "已经是最新版本！")},
    {"TXT_RESTART_APP_IMEDIATELY", QT_TRANSLATE_NOOP("LangConst", "要立即重启软件吗？")},
    // Why an update installed nothing (the settings dialog's update check).
    {"TXT_UPGRADE_FAILED", QT_TRANSLATE_NOOP("LangConst", "更新失败")},
    {"TXT_UPGRADE_USE_PACKAGE_MANAGER", QT_TRANSLATE_NOOP("LangConst", "有新版本。程序文件夹不可写入，请通过系统的软件包管理器更新。")},
    {"TXT_UPGRADE_NO_KEY", QT_TRANSLATE_NOOP("LangConst", "有新版本，但没有设置更新公钥，无法验证更新包，因此不安装。")},
    {"TXT_UPGRADE_DOWNLOAD_FAILED", QT_TRANSLATE_NOOP("LangConst", "更新包下载失败，未安装任何内容。")},
    {"TXT_UPGRADE_BAD_SIGNATURE", QT_TRANSLATE_NOOP("LangConst", "更新包的签名无效，未安装任何内容。")},
    {"TXT_UPGRADE_BAD_PACK", QT_TRANSLATE_NOOP("LangConst", "更新包已损坏或与新版本不符，未安装任何内容。")},
    {"TXT_UPGRADE_INSTALL_FAILED", QT_TRANSLATE_NOOP("LangConst", "无法替换程序文件，当前版本保持不变。")},
    {"TXT_DAMAGED_FILES_MOVED", QT_TRANSLATE_NOOP("LangConst", "文件已损坏，已移至：")},
};
// clang-format on

} // namespace

QString LangConst(const char* name)
{
    // A linear scan comparing string contents, not pointers, so a name built at run time still
    // matches. The first row with an equal name wins, so a repeated name would hide any later row.
    for (const NamedText& constant : kConstants) {
        if (std::strcmp(constant.name, name) == 0)
            return QCoreApplication::translate(kContext, constant.source);
    }
    // An unknown name yields an empty string rather than echoing the name, so a misspelt name
    // shows as blank text.
    return {};
}
