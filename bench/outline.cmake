# The target outline on the X11 display of scripts/bench.sh.
zova_bench(bench_outline ${CMAKE_CURRENT_SOURCE_DIR}/OutlineBench.cpp)
target_include_directories(bench_outline PRIVATE ${PROJECT_SOURCE_DIR}/tests/recording_ui)
target_link_libraries(bench_outline PRIVATE zova::recording_ui zova::x11 Qt6::Widgets)
