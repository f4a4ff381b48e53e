# The password store "dcloq384.itv" beside the executable, holding the first-access password.
#
# Included from the build, it adds the step that writes the store next to the program. Run as a
# script (cmake -DCARTELLA=<folder> -P PasswordStore.cmake), it writes the store into CARTELLA
# unless one is already there: a password changed by the user survives every rebuild.

# Encrypt("PARCHEGGIATORE"): the first-access password as the password-change window stores it.
set(PESALIBRO_PRIMA_PASSWORD "73A571B350D8D6D5A4645E450A3E")

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT CARTELLA)
        message(FATAL_ERROR "PasswordStore.cmake: CARTELLA is not set")
    endif()
    set(store "${CARTELLA}/dcloq384.itv")
    if(NOT EXISTS "${store}")
        file(WRITE "${store}" "[Accesso]\r\nValore=${PESALIBRO_PRIMA_PASSWORD}\r\n")
    endif()
    return()
endif()

set(PESALIBRO_PASSWORD_STORE_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Writes the store next to target's executable after every link, and at every full build.
function(pesalibro_password_store target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DCARTELLA=$<TARGET_FILE_DIR:${target}> -P ${PESALIBRO_PASSWORD_STORE_SCRIPT}
        VERBATIM)
    add_custom_target(${target}_password_store ALL
        COMMAND ${CMAKE_COMMAND} -DCARTELLA=$<TARGET_FILE_DIR:${target}> -P ${PESALIBRO_PASSWORD_STORE_SCRIPT}
        VERBATIM)
    add_dependencies(${target}_password_store ${target})
endfunction()
