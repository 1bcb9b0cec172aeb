#pragma once
// What the control library does for a process before it embeds the first
// control, so that a host needs nothing beyond its QApplication: the
// library's start-up (library/library_startup.cpp) calls these, and so does
// any program that links the layers themselves and wants the same.

namespace quillet {

// Before the application object exists, at the library's load: the
// project's fonts configuration and the system's dates in the Chinese way.
// Once per process; later calls do nothing.
void PrepareControlLibrary();

// Once the application object exists: the window layer's services, the
// interface in Chinese (until the application object goes), the table item
// kind in the item registry and the RTF reader. Once per application
// object; later calls do nothing.
void StartControlLibrary();

}  // namespace quillet
