# A portable install: `cmake --install build --prefix <folder>` gives a self-contained program
# folder: the executable, the first-access password store, the help document "Guida.pdf", the
# desktop entry, the application icon and the carried fonts, all side by side. The program takes
# the folder of its executable as its program folder, so the folder may be moved or copied whole
# (a USB stick, a backup). An installed folder whose store exists keeps it: a changed password
# survives a reinstall.
#
# `cmake --install build --prefix <folder> --component portable` gives the same folder carrying
# also the Qt libraries, plugins and translations the program needs, so that it starts on a Linux
# machine without Qt 6; `cpack` packs that folder as Pesalibro-<version>-linux-x86_64.tar.gz.

# The program's own files belong to both installs; the carried libraries only to the portable one.
foreach(componente IN ITEMS Unspecified portable)
    if(componente STREQUAL "portable")
        set(solo EXCLUDE_FROM_ALL)
    else()
        set(solo)
    endif()
    install(TARGETS pesalibro RUNTIME DESTINATION . COMPONENT ${componente} ${solo})
    install(FILES ${PROJECT_BINARY_DIR}/Guida.pdf DESTINATION . COMPONENT ${componente} ${solo})
    install(FILES ${PROJECT_SOURCE_DIR}/pesalibro.desktop DESTINATION . COMPONENT ${componente} ${solo}
            PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/app/pesalibro.svg DESTINATION . COMPONENT ${componente} ${solo})
    install(FILES ${PESALIBRO_CARATTERI_COPIE} DESTINATION fonts COMPONENT ${componente} ${solo})
    # The store is written by a script, only when missing; a folder whose path has spaces is one
    # argument, and a store that cannot be written fails the install.
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DCARTELLA=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                                          -P \"${PROJECT_SOURCE_DIR}/cmake/PasswordStore.cmake\"
                                  COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT ${componente} ${solo})
endforeach()

# The portable folder: Qt's plugins the program loads (the window systems, SVG pictures and
# icons, printing, keyboard input methods), the Italian translation of Qt's own texts, a qt.conf
# that points Qt at them, then the libraries they all need that a desktop Linux may lack,
# gathered by cmake/Portatile.cmake.
get_target_property(_qtpaths Qt6::qtpaths IMPORTED_LOCATION)
execute_process(COMMAND ${_qtpaths} --query QT_INSTALL_PLUGINS
                OUTPUT_VARIABLE PESALIBRO_QT_PLUGIN OUTPUT_STRIP_TRAILING_WHITESPACE)
set(PESALIBRO_PLUGIN
    platforms/libqxcb.so platforms/libqoffscreen.so
    xcbglintegrations/libqxcb-glx-integration.so xcbglintegrations/libqxcb-egl-integration.so
    imageformats/libqsvg.so iconengines/libqsvgicon.so printsupport/libcupsprintersupport.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
    platforminputcontexts/libibusplatforminputcontextplugin.so)
# Wayland, when this Qt has it, with its shell integration and client-side decorations.
if(EXISTS "${PESALIBRO_QT_PLUGIN}/platforms/libqwayland-generic.so")
    list(APPEND PESALIBRO_PLUGIN platforms/libqwayland-generic.so
        wayland-shell-integration/libxdg-shell.so wayland-decoration-client/libbradient.so
        wayland-graphics-integration-client/libqt-plugin-wayland-egl.so)
endif()
if(NOT EXISTS "${PESALIBRO_QT_PLUGIN}/platforms/libqxcb.so")
    message(WARNING "No Qt plugins in '${PESALIBRO_QT_PLUGIN}': the portable install will not run.")
endif()
set(PESALIBRO_PLUGIN_CARTELLE)
foreach(plugin IN LISTS PESALIBRO_PLUGIN)
    if(EXISTS "${PESALIBRO_QT_PLUGIN}/${plugin}")
        get_filename_component(cartella ${plugin} DIRECTORY)
        install(FILES "${PESALIBRO_QT_PLUGIN}/${plugin}" DESTINATION plugins/${cartella}
                COMPONENT portable EXCLUDE_FROM_ALL)
        list(APPEND PESALIBRO_PLUGIN_CARTELLE ${cartella})
    endif()
endforeach()
list(REMOVE_DUPLICATES PESALIBRO_PLUGIN_CARTELLE)

execute_process(COMMAND ${_qtpaths} --query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE PESALIBRO_QT_TRADUZIONI OUTPUT_STRIP_TRAILING_WHITESPACE)
if(EXISTS "${PESALIBRO_QT_TRADUZIONI}/qtbase_it.qm")
    install(FILES "${PESALIBRO_QT_TRADUZIONI}/qtbase_it.qm" DESTINATION translations
            COMPONENT portable EXCLUDE_FROM_ALL)
else()
    message(WARNING "qtbase_it.qm not found in '${PESALIBRO_QT_TRADUZIONI}': the portable folder will show "
                    "Qt's own texts in English (install qt6-translations-l10n).")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/qt.conf DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)

find_program(PESALIBRO_PATCHELF patchelf)
install(CODE "set(PESALIBRO_PATCHELF \"${PESALIBRO_PATCHELF}\")
              set(PESALIBRO_STRIP \"${CMAKE_STRIP}\")
              set(PESALIBRO_PLUGIN_CARTELLE \"${PESALIBRO_PLUGIN_CARTELLE}\")
              include(\"${PROJECT_SOURCE_DIR}/cmake/Portatile.cmake\")"
        COMPONENT portable EXCLUDE_FROM_ALL)

# The release archive: the portable folder, packed.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME Pesalibro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The archive unpacks as one folder, "Pesalibro".
set(CPACK_PACKAGE_FILE_NAME Pesalibro)
set(CPACK_COMPONENTS_ALL portable)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME "Pesalibro-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES OFF)
include(CPack)
