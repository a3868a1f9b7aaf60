# Finds the system libraries Quorlith builds on. All come from Debian 12's packages,
# installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
# Multimedia: the camera in the desktop window (shell/qt_camera.h).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg PrintSupport Multimedia Test)
find_package(Threads REQUIRED)

# OpenCV: only the core, imgproc and photo modules are installed (Debian's per-module -dev
# packages ship no CMake package file), so the imported target is assembled here.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
add_library(quorlith_opencv INTERFACE)
foreach(module core imgproc photo)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
  target_link_libraries(quorlith_opencv INTERFACE ${OPENCV_${module}_LIBRARY})
endforeach()
target_include_directories(quorlith_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
if(QUORLITH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUORLITH_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Shorthand for a test program: quorlith_add_test(NAME SOURCES... LIBS ... [WIDGETS])
# WIDGETS gives the program a widget application, for tests that open windows.
function(quorlith_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} quorlith_test_main_widgets)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} quorlith_test_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORLITH_TEST_FIXTURES=${QUORLITH_SOURCE_ROOT}/tests/fixtures")
endfunction()
