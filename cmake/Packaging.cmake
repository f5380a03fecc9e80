# Install rules laid out as a Debian package wants them, and the settings of
# `cpack -G DEB` (run in the build folder), which makes qexam_<version>_amd64.deb:
#
#   /usr/lib/qexam/        the program beside its bank (it reads the bank from
#                          its own folder), the web and chart modules, the
#                          player's files
#   /usr/bin/qexam         a link to the program; /usr/bin/qbank
#   /usr/share/            menu entry, icons, AppStream metadata, manual pages,
#                          copyright and changelog
#
# Included from the top CMakeLists.txt once every target exists.

set(QEXAM_SHIPPED_BANK "" CACHE FILEPATH
  "The question bank the package ships; empty for the sample bank")
set(QEXAM_PACKAGE_MAINTAINER "qexam developers <qexam@example.org>" CACHE STRING
  "Maintainer of the Debian package, as: Name <address>")

# The tests check the package against it.
if(QEXAM_SHIPPED_BANK)
  set(QEXAM_PACKAGED_BANK ${QEXAM_SHIPPED_BANK})
else()
  set(QEXAM_PACKAGED_BANK ${QEXAM_BIN_DIR}/QuestionDB.dll)
endif()

set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)
set(app_id org.qexam.qexam)
set(program_dir lib/qexam)

install(TARGETS qexam RUNTIME DESTINATION ${program_dir})
install(TARGETS qexam_web qexam_charts LIBRARY DESTINATION ${program_dir})
install(FILES ${QEXAM_PACKAGED_BANK} DESTINATION ${program_dir} RENAME QuestionDB.dll)
# The licences of the player are quoted in the copyright file.
install(DIRECTORY ${QEXAM_BIN_DIR}/ruffle DESTINATION ${program_dir} PATTERN "LICENSE_*" EXCLUDE)
install(TARGETS qbank RUNTIME DESTINATION bin)
# The program finds its bank and files through its own path, which the
# system resolves through this link to /usr/lib/qexam.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ../${program_dir}/qexam \"\${bin}/qexam\" SYMBOLIC)
")

install(FILES ${packaging_source}/${app_id}.desktop DESTINATION share/applications)
install(FILES ${packaging_source}/icons/${app_id}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${packaging_source}/icons/${app_id}-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${app_id}.png)
endforeach()
configure_file(${packaging_source}/${app_id}.metainfo.xml.in ${packaging_build}/${app_id}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${app_id}.metainfo.xml DESTINATION share/metainfo)

# Manual pages and the changelog are shipped compressed, without a time stamp
# in the gzip header so that equal sources give equal files.
set(compressed)
foreach(page qexam.1 qbank.1)
  configure_file(${packaging_source}/man/${page} ${packaging_build}/${page} @ONLY)
  list(APPEND compressed ${page})
  install(FILES ${packaging_build}/${page}.gz DESTINATION share/man/man1)
endforeach()
configure_file(${packaging_source}/changelog.in ${packaging_build}/changelog @ONLY)
list(APPEND compressed changelog)
set(compressed_outputs)
foreach(file ${compressed})
  add_custom_command(
    OUTPUT ${packaging_build}/${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${packaging_build}/${file}
    WORKING_DIRECTORY ${packaging_build}
    VERBATIM)
  list(APPEND compressed_outputs ${packaging_build}/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed_outputs})
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz DESTINATION share/doc/qexam)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qexam)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QEXAM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exam practice with an encrypted question bank")
set(CPACK_PACKAGE_DESCRIPTION "\
A desktop exam-practice program for one user, in Simplified Chinese. It
ships with a question bank of single-choice, multiple-choice and true/false
questions, some with a picture or a movie, and lets the user practise it
question by question with the verdict at once, practise by chapter and
type, review the questions answered wrongly before and sit timed mock
exams with an answer card, a score and a grade.
The package also holds qbank, which makes, unpacks and checks banks.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries (Qt, the web engine and Qt Charts for the modules, SQLCipher) are found by
# dpkg-shlibdeps; the platform and JPEG plugins come with Qt's GUI library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are Chinese: without a CJK font they show as boxes.
# Qt's own dialogs speak Chinese with its translations, English without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
