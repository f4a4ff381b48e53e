# Run by `cmake --install ... --component portable` once the program, its plugins and qt.conf are
# in the folder: copies into lib/ the shared libraries they need that a desktop Linux may lack,
# makes every carried library and plugin look for its neighbours in lib/ first, and puts the
# licence texts of what is carried into licenses/.
#
# Carried: Qt itself and the libraries Qt brings along that a machine without Qt rarely has
# (ICU, double-conversion, PCRE2 for 16-bit strings, md4c, libb2, and the small xcb helper
# libraries of the xcb window-system plugin). Not carried, on purpose: the C library and the
# dynamic loader (they must match the running kernel and system), the C++ runtime (libstdc++ is
# backward compatible and the system's is at least as new on any machine that can run this
# build), libGL/EGL (they belong to the machine's graphics driver), the X11 and xcb core
# libraries, fontconfig, freetype, harfbuzz, glib, D-Bus and CUPS: every desktop has them, and
# copies would fight with the session's own.
cmake_minimum_required(VERSION 3.25)

set(cartella "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(NOT PESALIBRO_PATCHELF)
    message(FATAL_ERROR "The portable install needs patchelf (scripts/install-deps.sh installs it).")
endif()

set(portati "^lib(Qt6[A-Za-z]+|icu(uc|i18n|data)|double-conversion|pcre2-16|md4c|b2|xkbcommon-x11|xcb-(icccm|image|keysyms|render-util|util|cursor))\\.so")

string(REPLACE "^" "" portati_percorso "${portati}")

# Installing again over a portable folder carries the libraries afresh: the folder's old copies
# would otherwise be found beside the system's, and one left by an older build would stay. Only
# what this install carries is removed.
file(GLOB vecchie "${cartella}/lib/lib*.so*")
foreach(vecchia IN LISTS vecchie)
    get_filename_component(nome "${vecchia}" NAME)
    if(nome MATCHES "${portati}")
        file(REMOVE "${vecchia}")
    endif()
endforeach()

set(plugin)
foreach(sotto IN LISTS PESALIBRO_PLUGIN_CARTELLE)
    file(GLOB trovati "${cartella}/plugins/${sotto}/*.so")
    list(APPEND plugin ${trovati})
endforeach()

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${cartella}/pesalibro"
    MODULES ${plugin}
    RESOLVED_DEPENDENCIES_VAR risolte
    UNRESOLVED_DEPENDENCIES_VAR irrisolte
    POST_INCLUDE_REGEXES "/${portati_percorso}"
    POST_EXCLUDE_REGEXES ".*")
# The exclusion above keeps anything not carried out of the list; the inclusion wins over it.
if(irrisolte)
    message(FATAL_ERROR "Libraries the program needs are not on this machine: ${irrisolte}")
endif()

function(esegui)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE esito ERROR_VARIABLE errore)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${errore}")
    endif()
endfunction()

file(MAKE_DIRECTORY "${cartella}/lib" "${cartella}/licenses")
set(sorgenti)
foreach(libreria IN LISTS risolte)
    get_filename_component(nome "${libreria}" NAME)
    if(NOT nome MATCHES "${portati}")
        continue()
    endif()
    file(REAL_PATH "${libreria}" vera)
    list(APPEND sorgenti "${vera}")
    set(copia "${cartella}/lib/${nome}")
    file(COPY_FILE "${vera}" "${copia}")
    file(CHMOD "${copia}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    esegui(${PESALIBRO_PATCHELF} --set-rpath "$ORIGIN" "${copia}")
endforeach()
# The executable goes without its debugging information, a quarter of its size.
if(PESALIBRO_STRIP)
    esegui(${PESALIBRO_STRIP} --strip-unneeded "${cartella}/pesalibro")
endif()
foreach(p IN LISTS plugin)
    list(APPEND sorgenti "${p}")
    esegui(${PESALIBRO_PATCHELF} --set-rpath "$ORIGIN/../../lib" "${p}")
endforeach()

# Qt is used under the GNU LGPL version 3, which is the GNU GPL version 3 with extra
# permissions: both texts go with it. The Debian copyright file of every package a carried file
# comes from names its authors and licence.
foreach(testo IN ITEMS LGPL-3 GPL-3)
    if(EXISTS "/usr/share/common-licenses/${testo}")
        file(COPY_FILE "/usr/share/common-licenses/${testo}" "${cartella}/licenses/${testo}.txt")
    endif()
endforeach()
find_program(dpkg_query dpkg-query)
if(dpkg_query)
    set(pacchetti)
    file(GLOB traduzioni "${cartella}/translations/*.qm")
    foreach(f IN LISTS sorgenti traduzioni)
        # Plugins and translations were copied by the install: ask about the system's file.
        string(FIND "${f}" "${cartella}/" inizio)
        if(inizio EQUAL 0)
            string(REPLACE "${cartella}/" "" relativo "${f}")
            set(f "*/${relativo}")
            string(REPLACE "plugins/" "qt6/plugins/" f "${f}")
            string(REPLACE "translations/" "qt6/translations/" f "${f}")
        endif()
        execute_process(COMMAND ${dpkg_query} -S "${f}" OUTPUT_VARIABLE trovato ERROR_QUIET)
        if(trovato MATCHES "^([^:,]+)")
            list(APPEND pacchetti "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES pacchetti)
    foreach(pacchetto IN LISTS pacchetti)
        if(EXISTS "/usr/share/doc/${pacchetto}/copyright")
            file(COPY_FILE "/usr/share/doc/${pacchetto}/copyright" "${cartella}/licenses/${pacchetto}.copyright")
        endif()
    endforeach()
endif()
