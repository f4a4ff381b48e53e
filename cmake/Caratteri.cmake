# The fonts the program folder carries: the windows and the printouts are laid out for Verdana,
# Arial and Courier New, and the program draws them, on every machine, with the free fonts that
# stand in for them (src/report/Caratteri.h): Liberation Sans and Liberation Mono, metric twins of
# Arial and Courier New, and DejaVu Sans, the closest to Verdana. They are the very files a Debian
# desktop resolves those three families to, copied at every build from the system's font folders
# (the packages fonts-liberation and fonts-dejavu-core) into <build>/fonts with their licences;
# the install carries that folder.

set(PESALIBRO_FONT_DIRS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu
    CACHE STRING "Where the Liberation and DejaVu font files are found")
set(PESALIBRO_CARATTERI
    LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-Italic.ttf LiberationSans-BoldItalic.ttf
    LiberationMono-Regular.ttf LiberationMono-Bold.ttf LiberationMono-Italic.ttf LiberationMono-BoldItalic.ttf
    DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
# The licence of each family travels with its files: <name in the folder> <Debian copyright file>.
set(PESALIBRO_LICENZE_CARATTERI
    LICENSE-Liberation.txt /usr/share/doc/fonts-liberation/copyright
    LICENSE-DejaVu.txt /usr/share/doc/fonts-dejavu-core/copyright
    GPL-2.txt /usr/share/common-licenses/GPL-2)

set(PESALIBRO_FONTS_OUT ${PROJECT_BINARY_DIR}/fonts)
set(_sorgenti)
set(_copie)
foreach(nome IN LISTS PESALIBRO_CARATTERI)
    unset(_file)
    find_file(_file ${nome} PATHS ${PESALIBRO_FONT_DIRS} NO_DEFAULT_PATH NO_CACHE)
    if(NOT _file)
        message(FATAL_ERROR "The font ${nome} is missing from ${PESALIBRO_FONT_DIRS}: "
                            "install fonts-liberation and fonts-dejavu-core (scripts/install-deps.sh does).")
    endif()
    list(APPEND _sorgenti ${_file})
    list(APPEND _copie ${PESALIBRO_FONTS_OUT}/${nome})
endforeach()
set(_coppie ${PESALIBRO_LICENZE_CARATTERI})
while(_coppie)
    list(POP_FRONT _coppie nome origine)
    if(NOT EXISTS ${origine})
        message(FATAL_ERROR "The font licence ${origine} is missing: install fonts-liberation and fonts-dejavu-core.")
    endif()
    list(APPEND _sorgenti ${origine})
    list(APPEND _copie ${PESALIBRO_FONTS_OUT}/${nome})
endwhile()

set(_comandi)
foreach(origine copia IN ZIP_LISTS _sorgenti _copie)
    list(APPEND _comandi COMMAND ${CMAKE_COMMAND} -E copy ${origine} ${copia})
endforeach()
add_custom_command(OUTPUT ${_copie}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PESALIBRO_FONTS_OUT}
    ${_comandi}
    DEPENDS ${_sorgenti}
    COMMENT "Copying the carried fonts into ${PESALIBRO_FONTS_OUT}"
    VERBATIM)
add_custom_target(pesalibro_caratteri ALL DEPENDS ${_copie})
set(PESALIBRO_CARATTERI_COPIE ${_copie})
