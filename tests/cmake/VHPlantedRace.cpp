// A race planted on purpose: two threads add to one plain counter with no lock between them. The
// ThreadSanitizer tree runs it and expects the sanitizer's report and a failed exit, which shows
// that a race in the project's code fails that tree's run.
#include <cstdio>
#include <thread>

namespace {

long sCounter = 0;

void AddMany()
{
    for (int i = 0; i < 10000; ++i)
        ++sCounter;
}

} // namespace

int main()
{
    std::thread other(AddMany);
    AddMany();
    other.join();
    std::printf("%ld\n", sCounter);
    return 0;
}
