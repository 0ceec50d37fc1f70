# brimvale_library(NAME [DEPENDS lib...] [PACKAGES pkg-config-name...])
# A library made of every .cpp in the calling folder; its include root is the source tree's top,
# so code includes "platform/base/CString.h", "engine/PathUtils.h" and so on.
function(brimvale_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PACKAGES;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  # A folder whose sources have not landed yet is a header-only library for now.
  set(scope PUBLIC)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS} Threads::Threads)
  foreach(pkg IN LISTS ARG_PACKAGES)
    string(MAKE_C_IDENTIFIER ${pkg} var)
    pkg_check_modules(${var} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${name} ${scope} PkgConfig::${var})
  endforeach()
endfunction()

# brimvale_tests(AREA [LIBS lib...])
# One GoogleTest program per area from every .cpp in the calling folder; every test case becomes
# its own CTest test with the area as its label, so `ctest -L AREA` runs one area and cases run in parallel.
function(brimvale_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(WARNING "tests of ${area}: no sources yet; skipped")
    return()
  endif()
  set(target tests_${area})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    BRIMVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BRIMVALE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    BRIMVALE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${area} TIMEOUT 300
    DISCOVERY_TIMEOUT 120)
endfunction()

# brimvale_fuzzer(NAME SOURCE LIBS...)
# A libFuzzer target; CTest runs it briefly (label "fuzz") on the seed corpus folder fuzz/corpus/NAME.
# Without BRIMVALE_FUZZ (libFuzzer is clang's) the source is still compiled, so every compiler checks it.
function(brimvale_fuzzer name source)
  if(NOT EXISTS ${source})
    message(WARNING "fuzz target ${name}: ${source} does not exist yet; skipped")
    return()
  endif()
  if(NOT BRIMVALE_FUZZ)
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  if(BRIMVALE_TESTS)
    add_test(NAME fuzz.${name}
      COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run-fuzzer.sh $<TARGET_FILE:${name}> ${corpus} ${work})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endfunction()

# brimvale_resources(TARGET RC_FILE SYMBOL NAME [HEADERS resource.h...])
# Compiles RC_FILE (with the resource.h and the bitmap, icon and cursor files it names; they are
# tracked through the compiler's depfile) into a generated .cpp added to TARGET. The function NAME()
# returns the set's module handle, declared in the generated NAME.h on TARGET's include path.
function(brimvale_resources target rc_file)
  cmake_parse_arguments(ARG "" "SYMBOL" "HEADERS" ${ARGN})
  if(NOT ARG_SYMBOL)
    message(FATAL_ERROR "brimvale_resources(${target} ${rc_file}): SYMBOL is required")
  endif()
  get_filename_component(rc_path ${rc_file} ABSOLUTE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/resources-${ARG_SYMBOL})
  set(source ${out_dir}/${ARG_SYMBOL}.cpp)
  set(header ${out_dir}/${ARG_SYMBOL}.h)
  set(headers)
  foreach(h IN LISTS ARG_HEADERS)
    get_filename_component(h_path ${h} ABSOLUTE)
    list(APPEND headers ${h_path})
  endforeach()
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${source} ${header}
    COMMAND brimvale-rc ${rc_path} ${source} ${header} ${ARG_SYMBOL} ${out_dir}/${ARG_SYMBOL}.d
    DEPENDS brimvale-rc ${rc_path} ${headers}
    DEPFILE ${out_dir}/${ARG_SYMBOL}.d
    COMMENT "Compiling resources ${rc_file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PRIVATE platform_base)
endfunction()
