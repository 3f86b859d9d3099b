# Settings that keep a fresh build short: a faster linker when the machine has one,
# and line tables instead of full debug information in the optimised build.

# mold, then lld, then the system's default linker. Every test executable links the
# app's static libraries, so the linker is a large part of a fresh build.
include(CheckLinkerFlag)
foreach(linker IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" KORVANE_LINKER_${linker})
    if(KORVANE_LINKER_${linker})
        add_link_options("-fuse-ld=${linker}")
        message(STATUS "Linking with ${linker}")
        break()
    endif()
endforeach()

# Line tables keep file and line in backtraces and the debugger's stack, at a
# fraction of the object size, link time and binary size of full debug information.
# They are kept in .dwo files beside the objects (split DWARF): the linker neither
# reads nor copies them, and the executables carry only a reference to them.
# A Debug build keeps the full information.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -gsplit-dwarf -DNDEBUG")

# Headers nearly every file includes, compiled once per layer.
set(KORVANE_CORE_PCH_HEADERS
    <QString> <QStringList> <QDateTime> <QHash> <QList> <QObject> <QJsonObject> <QJsonDocument>
    <functional> <memory> <optional> <variant> <vector>)
set(KORVANE_UI_PCH_HEADERS
    ${KORVANE_CORE_PCH_HEADERS}
    <QWidget> <QPainter> <QVBoxLayout> <QHBoxLayout> <QLabel> <QPointer> <QTimer> <QDebug>)
set(KORVANE_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy> <QTest>)

# Files are compiled in batches: the Qt, standard library and coroutine templates
# that every file instantiates are then compiled once per batch instead of once per
# file. Turn it off (-DKORVANE_UNITY_BUILD=OFF) to compile file by file.
# Each library and test suite calls korvane_unity_groups() to form its batches.
option(KORVANE_UNITY_BUILD "Compile sources in batches" ON)
include(${CMAKE_CURRENT_LIST_DIR}/unity_groups.cmake)

# moc runs for every class header on every fresh build; see moc_own_headers.sh.in for
# why it may skip the system headers. Call at the end of the top-level list file.
function(korvane_use_fast_moc)
    foreach(property IN ITEMS IMPORTED_LOCATION IMPORTED_LOCATION_NONE IMPORTED_LOCATION_RELEASE)
        get_target_property(real_moc Qt6::moc ${property})
        if(real_moc)
            break()
        endif()
    endforeach()
    if(NOT real_moc)
        return()
    endif()
    set(KORVANE_REAL_MOC "${real_moc}")
    set(wrapper "${CMAKE_BINARY_DIR}/moc_own_headers.sh")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/moc_own_headers.sh.in" "${wrapper}" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    korvane_targets_under("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
        endif()
    endforeach()
endfunction()

function(korvane_targets_under dir out_var)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        korvane_targets_under("${subdir}" sub_targets)
        list(APPEND targets ${sub_targets})
    endforeach()
    set(${out_var} "${targets}" PARENT_SCOPE)
endfunction()
