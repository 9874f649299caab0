# Benchmarks (Google Benchmark): every bench/*_bench.cpp goes into pelmora_bench.
find_package(benchmark REQUIRED)
file(GLOB BENCH_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
add_executable(pelmora_bench ${BENCH_SRC})
target_link_libraries(pelmora_bench PRIVATE pelmora_app benchmark::benchmark benchmark::benchmark_main)
