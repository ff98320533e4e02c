# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    # The port and the PC's line settings, common to every module of vesk.modem.
    DOCUMENTATION = r"""
options:
  port:
    description:
      - The serial port of the modem on the managed host, as veskctl names it.
      - A COM name of veskctl's COM-name map (C(COM3)), a device path (C(/dev/ttyUSB0),
        C(/dev/serial/by-id/...)) or a remote port (C(rfc2217://HOST:PORT)).
      - The name is passed to veskctl as it is given.
    type: str
    required: true
  veskctl:
    description:
      - The path of veskctl on the managed host, or a command name looked up in C(PATH).
      - By default C(veskctl) is looked up in C(PATH). A missing veskctl fails the task with
        I(error_code=veskctl_not_found).
    type: path
  baud:
    description:
      - The PC's line rate. The modem answers only at the rate of its own interface settings.
      - When not given, veskctl takes C(VESKCTL_BAUD), then the desktop tool's stored choice,
        then 115200.
    type: int
    choices: [1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200]
  parity:
    description:
      - The PC's parity. When not given, the stored choice or C(none).
    type: str
    choices: [none, even, odd]
  data_bits:
    description:
      - The PC's data bits. When not given, the stored choice or 8.
    type: int
    choices: [8, 9]
  stop_bits:
    description:
      - The PC's stop bits. When not given, the stored choice or 1.
    type: int
    choices: [1, 2]
requirements:
  - veskctl (of veskConfig) on the managed host, with C(--json) (output schema 1)
notes:
  - Every task runs C(veskctl --quiet --json) on the managed host. A failed task carries
    I(msg) (veskctl's own text, in Russian for the modem's failures), I(error_code) (the
    stable code of veskctl's JSON output, such as C(port_open_failed), C(no_answer),
    C(wrong_modem)) and I(rc) (veskctl's exit status); I(hint) where veskctl gives one.
  - Parameters refused before veskctl runs fail with I(error_code=invalid_value); nothing
    is sent to the modem then.
"""

