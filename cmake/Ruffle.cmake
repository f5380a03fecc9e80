# The movie player runs the Ruffle Flash player in a web view, from local files
# beside the program: bin/ruffle/ holds ruffle.js, its core scripts and the
# WebAssembly modules, taken from the npm package pinned in third_party/ruffle,
# and the player's page.
#
# Included from the top CMakeLists.txt after src/; run as a script (-P) it is
# the build step that copies the files out of node_modules, whose names carry
# content hashes and so are only known once npm has run.

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB ruffle_files
    ${RUFFLE_PACKAGE_DIR}/ruffle.js
    ${RUFFLE_PACKAGE_DIR}/core.ruffle.*.js
    ${RUFFLE_PACKAGE_DIR}/*.wasm
    ${RUFFLE_PACKAGE_DIR}/LICENSE_*)
  if(NOT ruffle_files)
    message(FATAL_ERROR "No Ruffle files in ${RUFFLE_PACKAGE_DIR}")
  endif()
  # Hashed names change with the version: old ones must not linger.
  file(REMOVE_RECURSE ${RUFFLE_OUTPUT_DIR})
  file(MAKE_DIRECTORY ${RUFFLE_OUTPUT_DIR})
  file(COPY ${ruffle_files} DESTINATION ${RUFFLE_OUTPUT_DIR})
  return()
endif()

find_program(NPM_EXECUTABLE npm REQUIRED)

set(RUFFLE_NPM_SOURCE ${PROJECT_SOURCE_DIR}/third_party/ruffle)
set(RUFFLE_NPM_DIR ${CMAKE_BINARY_DIR}/third_party/ruffle)
set(RUFFLE_OUTPUT_DIR ${QEXAM_BIN_DIR}/ruffle)
set(RUFFLE_STAMP ${RUFFLE_NPM_DIR}/installed.stamp)
set(RUFFLE_NPM_FILES
  ${RUFFLE_NPM_SOURCE}/package.json
  ${RUFFLE_NPM_SOURCE}/package-lock.json
  ${RUFFLE_NPM_SOURCE}/.npmrc)

file(MAKE_DIRECTORY ${RUFFLE_NPM_DIR})
# npm runs on a copy, so the source tree never gets a node_modules folder, and
# only when the lock file (or its neighbours) changed.
add_custom_command(
  OUTPUT ${RUFFLE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy ${RUFFLE_NPM_FILES} ${RUFFLE_NPM_DIR}
  COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND}
    -DRUFFLE_PACKAGE_DIR=${RUFFLE_NPM_DIR}/node_modules/@ruffle-rs/ruffle
    -DRUFFLE_OUTPUT_DIR=${RUFFLE_OUTPUT_DIR}
    -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E touch ${RUFFLE_STAMP}
  WORKING_DIRECTORY ${RUFFLE_NPM_DIR}
  DEPENDS ${RUFFLE_NPM_FILES} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Installing the Ruffle player files"
  VERBATIM)
# The player's own page goes beside ruffle.js, after the step above, which
# empties the folder.
set(RUFFLE_PAGE ${RUFFLE_OUTPUT_DIR}/MoviePage.html)
add_custom_command(
  OUTPUT ${RUFFLE_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/ui/MoviePage.html ${RUFFLE_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/src/ui/MoviePage.html ${RUFFLE_STAMP}
  VERBATIM)
add_custom_target(ruffle_files DEPENDS ${RUFFLE_STAMP} ${RUFFLE_PAGE})

add_dependencies(qexam_ui ruffle_files)
# Tests run from their own folder, not from bin/: they find the files here.
target_compile_definitions(qexam_ui PRIVATE QEXAM_RUFFLE_BUILD_DIR="${RUFFLE_OUTPUT_DIR}")
