// The PulseAudio client library that the mixer's audio back end probes on a machine where it is
// installed keeps allocations to the end of the process; its leaks are suppressed for the whole
// test program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}
