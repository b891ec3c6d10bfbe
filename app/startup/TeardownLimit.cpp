// SPDX-License-Identifier: GPL-3.0-or-later
#include "TeardownLimit.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

// A detached thread sleeps out the limit, then calls std::_Exit, which runs no destructors or exit
// handlers that could block; a process that ends sooner takes the thread with it.
void LimitTeardown(int status, std::chrono::milliseconds limit)
{
    std::thread([status, limit] {
        std::this_thread::sleep_for(limit);
        std::fprintf(stderr, "pelmora: the program's end took longer than %lld ms; the process ends without it\n",
                     static_cast<long long>(limit.count()));
        std::_Exit(status);
    }).detach();
}
