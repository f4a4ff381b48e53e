# A portable install: `cmake --install build --prefix <folder>` gives a self-contained program
# folder: the executable, the first-access password store, the help document "Guida.pdf", the
# desktop entry and the application icon, all side by side. The program takes the folder of its
# executable as its program folder, so the folder may be moved or copied whole (a USB stick, a
# backup). An installed folder whose store exists keeps it: a changed password survives a reinstall.
install(TARGETS pesalibro RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/Guida.pdf DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/pesalibro.desktop DESTINATION .
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app/pesalibro.svg DESTINATION .)
# The store is written by a script, only when missing; a folder whose path has spaces is one
# argument, and a store that cannot be written fails the install.
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DCARTELLA=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                                      -P \"${PROJECT_SOURCE_DIR}/cmake/PasswordStore.cmake\"
                              COMMAND_ERROR_IS_FATAL ANY)")
