#pragma once
// File permissions do not stop root, so tests of read-only files run as an unprivileged user.

namespace tvm {

/// When the tests run as root, runs the current test again in a child process as the user nobody
/// (through setpriv) and reports its outcome as this test's: a failure there fails here, a skip there
/// skips here. When no such child can be started, the test is skipped with the reason. Returns true
/// when it took the test over, and the test must then return at once; false when not root.
bool rerunUnprivileged();

}  // namespace tvm
