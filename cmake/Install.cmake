# A portable install: `cmake --install build --prefix <folder>` gives a self-contained program
# folder (the executable and the first-access password store beside it). An installed folder
# whose store exists keeps it: a changed password survives a reinstall.
install(TARGETS pesalibro RUNTIME DESTINATION .)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DCARTELLA=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX} -P \"${PROJECT_SOURCE_DIR}/cmake/PasswordStore.cmake\")")
