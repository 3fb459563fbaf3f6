#!/bin/sh
# Prints the number of the engine's own process for the number PID of the
# one started: the engine runs in a process of its own under the one the
# session starts (platform/sessionprocess.h), and its threads, processor time
# and memory are that process's. A program that starts none is itself.
#   bench/engine_of.sh PID
child=$(awk '{ print $1 }' "/proc/$1/task/$1/children" 2>/dev/null)
echo "${child:-$1}"
