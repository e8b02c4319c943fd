# Fills DEST (in the build tree) with what the JavaScript check needs: TypeScript as the committed
# lock pins it, and the block editor's API declarations (built/target.json of its target package).
# Run by CTest before the check; anything that cannot be fetched fails it. What is there already
# is kept, so later runs fetch nothing.
#   cmake -DSOURCE=<this folder> -DDEST=<folder> -DNPM=<npm> -P fetch.cmake
set(target_package "pxt-microbit@9.1.1")
file(MAKE_DIRECTORY "${DEST}")
file(COPY "${SOURCE}/package.json" "${SOURCE}/package-lock.json" DESTINATION "${DEST}")

set(tsc_manifest "${DEST}/node_modules/typescript/package.json")
set(have_tsc FALSE)
if(EXISTS "${tsc_manifest}")
  file(READ "${tsc_manifest}" manifest)
  string(JSON version GET "${manifest}" version)
  if(version STREQUAL "5.9.3")
    set(have_tsc TRUE)
  endif()
endif()
if(NOT have_tsc)
  execute_process(COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund
                  WORKING_DIRECTORY "${DEST}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed (${rc}): TypeScript could not be installed")
  endif()
endif()

if(NOT EXISTS "${DEST}/target.json")
  execute_process(COMMAND "${NPM}" pack "${target_package}" --silent
                  WORKING_DIRECTORY "${DEST}" RESULT_VARIABLE rc OUTPUT_VARIABLE tarball
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${DEST}/${tarball}")
    message(FATAL_ERROR "npm pack ${target_package} failed (${rc})")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf "${tarball}" package/built/target.json
                  WORKING_DIRECTORY "${DEST}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${DEST}/package/built/target.json")
    message(FATAL_ERROR "the declarations are not in ${tarball}")
  endif()
  file(RENAME "${DEST}/package/built/target.json" "${DEST}/target.json")
  file(REMOVE_RECURSE "${DEST}/package" "${DEST}/${tarball}")
endif()
