// main() of the benchmarks that measure against the peer library, which
// must be started before any of its tables or sprites are made.
#include <benchmark/benchmark.h>

#include "allegro_peer.h"

int main(int argc, char** argv) {
  if (!kelvo::bench::StartPeer()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
