# imaging_bench: the game search pass, one template search against OpenCV's matchTemplate, and
# text reading. OpenCV is only the yardstick here; without it the reference rows are skipped.
find_package(OpenCV QUIET COMPONENTS core imgproc)
kivro_add_bench(imaging_bench SOURCES imaging_bench.cpp LIBS kivro_imaging kivro_test_support)
if(OpenCV_FOUND)
  target_include_directories(imaging_bench SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(imaging_bench PRIVATE opencv_core opencv_imgproc)
  target_compile_definitions(imaging_bench PRIVATE KIVRO_BENCH_OPENCV)
endif()
