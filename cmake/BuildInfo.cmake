# The version and commit every executable reports, and where installed executables find the
# content; written into a header when the build is configured.
find_package(Git QUIET)
set(QUILL_COMMIT "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE QUILL_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
file(RELATIVE_PATH QUILL_CONTENT_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_DATADIR}/quill)
set(QUILL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/engine/app/BuildValues.h.in ${QUILL_GENERATED_DIR}/engine/app/BuildValues.h @ONLY)
