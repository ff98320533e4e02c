/*
 * Turns an errno from a failed open step into a SerialOpenFailure: KindOfErrno sorts the code into
 * a kind, and codes not listed become System; the reason is the standard library's
 * generic-category message for the same code.
 */
#include "serial/system_error_posix.h"

#include <cerrno>
#include <system_error>

namespace {

SerialErrorKind KindOfErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return SerialErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return SerialErrorKind::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK: return SerialErrorKind::Busy;
    case ENOTTY:
    case EINVAL:
    case EISDIR:
    case EOPNOTSUPP: return SerialErrorKind::NotSupported;
    case ENAMETOOLONG:
    case ELOOP: return SerialErrorKind::BadName;
    default: return SerialErrorKind::System;
  }
}

}  // namespace

SerialOpenFailure SystemOpenFailure(int err) {
  return SerialOpenFailure{KindOfErrno(err), std::generic_category().message(err)};
}
