# Shared build helpers: one warning set for every target, and one way to add a library,
# a test executable or a benchmark.

include_guard(GLOBAL)

set(KW_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)

# Settings every target of ours gets: warnings, sanitizers, and the Qt defines that keep
# string encodings explicit.
function(kw_target_defaults target)
  target_compile_options(${target} PRIVATE ${KW_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(KW_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Every program, the tests' and the ones they start (Kiltwick, Orvane_App) alike, runs with
    # the same sanitizer defaults. At the end of the calling folder's list, so libraries it links
    # to the program afterwards count.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      cmake_language(EVAL CODE "cmake_language(DEFER CALL kw_sanitizer_defaults [[${target}]])")
    endif()
  endif()
endfunction()

# kw_add_library(<name> SOURCES ... [LIBS ...])
# Builds the static library kw_<name> with the repository's src/ folder on the include path.
function(kw_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(kw_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kw_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(kw_${name} PUBLIC ${ARG_LIBS})
  kw_target_defaults(kw_${name})
  if(KW_SANITIZE)
    target_link_options(kw_${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# Whether target links the web engine, directly or through the libraries it links.
function(kw_links_web_engine target result)
  set(pending ${target})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    set(libs)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${current} ${property})
      if(more)
        list(APPEND libs ${more})
      endif()
    endforeach()
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^Qt6?::WebEngine")
        set(found TRUE)
      elseif(TARGET ${lib})
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Writes content to path (in the build folder) only when it differs, so nothing rebuilds for it.
function(kw_write_generated path content)
  set(old)
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${path}" "${content}")
  endif()
endfunction()

# The sanitizers' defaults of a program, so that what they report is about our code:
# - Leaks the system's libraries make for themselves are not reported: the web engine's, and the
#   font and device libraries' caches, all built without the sanitizers (their stacks end in
#   the library). A leak of ours is still reported, and fails the test.
# - No library loaded at run time is unloaded before the leak check at exit: the program's own
#   dlclose, which every library's call reaches, closes nothing. Closing the display unloads the
#   GL driver a window or web view drew through, and the check would then count what that
#   driver's globals still hold as leaked, from an address in no library, which no suppression
#   can name. Kept mapped, its globals are read as the roots they are, and a leak of ours still
#   has a stack that names our code.
# - The runtime does not follow the thread-local storage of libraries loaded at run time (image
#   and platform plugins): with this system's C library its record of that storage is wrong, and
#   the leak check at exit crashes reading it.
# - A program that links the web engine starts with ASan's new-delete-type-mismatch check off:
#   the engine's own library frees some of its objects with a size that differs from the one it
#   allocated them with. ASan's suppressions cannot name this kind of report, so the option is
#   the program's default; every other check stays on, and programs without the engine keep
#   this one too.
# The defaults are compiled into the program (__asan_default_options,
# __lsan_default_suppressions, dlclose), so they hold however it is started; ASAN_OPTIONS adds
# to them.
function(kw_sanitizer_defaults target)
  if(NOT KW_SANITIZE)
    return()
  endif()
  set(options "intercept_tls_get_addr=0")
  set(variant "")
  kw_links_web_engine(${target} web_engine)
  if(web_engine)
    string(APPEND options ":new_delete_type_mismatch=0")
    set(variant "_web_engine")
  endif()
  set(source "${PROJECT_BINARY_DIR}/kw_sanitizer_defaults${variant}.cpp")
  kw_write_generated("${source}" "// Generated by kw_sanitizer_defaults (cmake/KwHelpers.cmake).
extern \"C\" const char* __asan_default_options() { return \"${options}\"; }
extern \"C\" const char* __lsan_default_suppressions() {
  return \"leak:libQt6WebEngineCore.so\\n\"
         \"leak:libfontconfig.so\\n\"
         \"leak:libudev.so\\n\";
}
extern \"C\" __attribute__((visibility(\"default\"))) int dlclose(void*) { return 0; }
")
  target_sources(${target} PRIVATE "${source}")
  # Exported, so that libraries loaded at run time reach it too, not the C library's.
  target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=dlclose")
endfunction()

# kw_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK <name>] [NO_QT_MAIN])
# One test executable test_<name>; every GoogleTest case becomes its own CTest test, so
# CTest runs them in parallel and each runs in a fresh process with its own temporary HOME.
# One more CTest test, test_<name>.whole (label "whole"), runs the whole program once: tests
# must also pass one after another in one process, where statics and files could leak from one
# test into the next. The whole run has its own HOME too, so it runs beside the others.
# RESOURCE_LOCK names something the program's tests cannot share with each other (a display).
# FIXTURES_REQUIRED names a CTest fixture whose set-up test must pass first (files it fetches).
function(kw_add_test name)
  cmake_parse_arguments(ARG "NO_QT_MAIN" "RESOURCE_LOCK;FIXTURES_REQUIRED" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  if(ARG_NO_QT_MAIN)
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} kw_test_support)
  endif()
  target_compile_definitions(test_${name} PRIVATE
    KW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KW_BINARY_DIR="${PROJECT_BINARY_DIR}"
    KW_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  kw_target_defaults(test_${name})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels ${name})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  # The web engine's sandbox cannot start as root, which CI runs as; the program never sets this.
  set(sandbox "QTWEBENGINE_DISABLE_SANDBOX=set:1")
  # The discovered tests get their properties as one flat list of names and values, so each
  # value there must be a single item: a list value would shift every property after it.
  set(discovered_environment "QT_QPA_PLATFORM=offscreen")
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_FIXTURES_REQUIRED)
    list(APPEND lock FIXTURES_REQUIRED ${ARG_FIXTURES_REQUIRED})
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "${discovered_environment}"
      ENVIRONMENT_MODIFICATION "${sandbox}"
      LABELS "${labels}"
      TIMEOUT 300
      ${lock})
  add_test(NAME test_${name}.whole COMMAND test_${name})
  set_tests_properties(test_${name}.whole PROPERTIES
    ENVIRONMENT "${environment}"
    ENVIRONMENT_MODIFICATION "${sandbox}"
    LABELS "${labels};whole"
    TIMEOUT 600
    ${lock})
endfunction()

# kw_add_bench(<name> SOURCES ... [LIBS ...])
# One Google Benchmark executable bench_<name>. `make bench` builds and runs them all.
function(kw_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  # The build's folder of programs, where a benchmark that runs tools takes the watcher from.
  target_compile_definitions(bench_${name} PRIVATE KW_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  kw_target_defaults(bench_${name})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
  set_property(GLOBAL APPEND PROPERTY KW_BENCHES bench_${name})
endfunction()
