#include "childprocess.h"

#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

void EndsWithThisProcess(QProcess& child)
{
    const pid_t parent = ::getpid();
    // Run in the child, between fork and exec: the kernel sends it SIGTERM
    // when its parent ends; a parent gone already is seen at once.
    child.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
}
