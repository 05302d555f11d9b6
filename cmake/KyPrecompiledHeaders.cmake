# Precompiled headers: most of a translation unit's compile time here is spent parsing the same
# standard, Qt and GoogleTest headers again. Each target gets one precompiled header made of the
# sets below that it uses (KY_PRECOMPILED_HEADERS=OFF turns them off, e.g. to check includes). A unity
# build parses those headers once per batch anyway; there the precompiled headers measured slower, so
# they are off by default.
if(CMAKE_UNITY_BUILD)
    option(KY_PRECOMPILED_HEADERS "Precompile the common standard, Qt and GoogleTest headers" OFF)
else()
    option(KY_PRECOMPILED_HEADERS "Precompile the common standard, Qt and GoogleTest headers" ON)
endif()

set(KY_PCH_STD
    <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque>
    <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span> <string>
    <string_view> <thread> <vector>)
set(KY_PCH_QT_CORE
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString>
    <QStringList> <QTimer>)
set(KY_PCH_QT_WIDGETS
    <QApplication> <QCheckBox> <QComboBox> <QEvent> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QMouseEvent> <QPainter> <QPushButton> <QWidget>)
set(KY_PCH_TEST <gtest/gtest.h>)

# ky_precompile(target SET...): sets are STD, QT_CORE, QT_WIDGETS, QT_TEST, TEST, JSON.
function(ky_precompile target)
    if(NOT KY_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers)
    foreach(set IN LISTS ARGN)
        if(set STREQUAL "QT_TEST")
            list(APPEND headers <QTest> <QSignalSpy>)
        elseif(set STREQUAL "JSON")
            list(APPEND headers <nlohmann/json.hpp>)
        else()
            list(APPEND headers ${KY_PCH_${set}})
        endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
