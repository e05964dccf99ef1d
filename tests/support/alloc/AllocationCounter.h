#pragma once

// Counts heap allocations of the test program that links this (every form of operator new is replaced,
// each paired with free), so a test can check that a warm frame step allocates nothing.
namespace testsupport {

long AllocationCount();
// For allocators that bypass operator new (e.g. a library's own hook) and should count too.
void NoteAllocation();

} // namespace testsupport
