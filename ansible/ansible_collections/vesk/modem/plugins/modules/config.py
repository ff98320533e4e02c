#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: config
short_description: Set a VESK radio modem's PAN ID, channels and interface settings
version_added: "1.0.0"
description:
  - Brings the modem on a serial port of the managed host to the desired PAN ID, channel
    list and interface settings with C(veskctl write), or to the values of a backup file.
  - veskctl reads the modem first and writes only the groups that differ, then saves them in
    the modem's EEPROM. When the modem already matches, nothing but the reads is sent and the
    task reports no change.
  - In check mode veskctl runs with C(--dry-run) - it reads the modem and sends no set or save
    request - and the task reports a change when something would be written.
  - With C(--diff) the task shows the before and after of each group that changes
    (C(pan_id), C(channels), C(uart)).
extends_documentation_fragment:
  - vesk.modem.connection
options:
  pan_id:
    description:
      - The desired PAN ID, 1 to 4 hexadecimal digits (C(1a2b)); it is compared as four
        lower-case digits.
      - Quote it in YAML, so that C(0012) or C(1234) stays a text.
    type: str
  channels:
    description:
      - The desired channels, numbers 1 to 16 (order and repeats do not matter).
    type: list
    elements: int
  uart:
    description:
      - The desired interface settings of the modem (the line it listens on). Settings not
        given are left as the modem has them.
      - After a change of C(baud), C(parity) or C(stop_bits) the modem hears only a PC at the
        new settings; the result's C(reach) gives them, and later tasks must use them.
    type: dict
    suboptions:
      baud:
        description: The modem's line rate.
        type: int
        choices: [1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200]
      parity:
        description: The modem's parity.
        type: str
        choices: [none, even, odd]
      stop_bits:
        description: The modem's stop bits.
        type: int
        choices: [1, 2]
      data_bits:
        description: The modem's data bits.
        type: int
        choices: [8, 9]
      timeout_ms:
        description: The modem's interface time-out, 0 to 255 ms.
        type: int
  profile:
    description:
      - A profile file on the managed host, as C(vesk.modem.backup) or C(veskctl backup)
        writes it (or the JSON of C(veskctl --json read)). Its PAN ID, channels and interface
        settings are applied; I(pan_id), I(channels) and I(uart) given as well win over it.
      - A backup names the modem it was taken from; veskctl refuses it on another modem
        (I(error_code=wrong_modem)) unless I(any_modem) is set.
    type: path
  any_modem:
    description:
      - Write a backup's profile to a modem other than the one it was taken from.
    type: bool
    default: false
  expected_serial:
    description:
      - The serial number of the modem this task is meant for. Another modem on the port is
        refused before anything is written (I(error_code=wrong_modem)).
      - veskctl checks it on the same read it writes after, so the check and the write see
        the same modem.
    type: str
attributes:
  check_mode:
    support: full
    description: Runs C(veskctl write --dry-run); only read requests reach the modem.
  diff_mode:
    support: full
    description: Before and after of each group that changes.
author:
  - Tavrelo
"""

EXAMPLES = r"""
- name: Site channel plan on the gateway's modem
  vesk.modem.config:
    port: /dev/ttyUSB0
    expected_serial: "100000001"
    pan_id: "00ab"
    channels: [11, 12, 13, 14]

- name: Modem interface to 9600 8E1
  vesk.modem.config:
    port: COM3
    uart:
      baud: 9600
      parity: even
  register: written

- name: Read it at its new settings
  vesk.modem.info:
    port: COM3
    baud: "{{ written.reach.baud | default(omit) }}"
    parity: "{{ written.reach.parity | default(omit) }}"

- name: Restore a modem from its backup
  vesk.modem.config:
    port: rfc2217://gw-north.example.net:4001
    profile: /var/backups/vesk/100000001.json
"""

RETURN = r"""
port:
  description: The port as veskctl named it.
  returned: success
  type: str
  sample: COM3
serial_number:
  description: The serial number of the modem written (or that would be).
  returned: always when the modem answered
  type: str
  sample: "100000001"
changes:
  description:
    - The groups written, or in check mode the groups that would be, each with C(from) and C(to).
    - Keys C(pan_id), C(channels), C(uart) (the interface settings with snake_case keys).
  returned: success
  type: dict
  sample: {"pan_id": {"from": "1a2b", "to": "00ab"}, "channels": {"from": [11], "to": [11, 12]}}
dry_run:
  description: Whether veskctl ran with C(--dry-run) (check mode).
  returned: success
  type: bool
reach:
  description:
    - After a change of the interface settings, the PC settings that reach the modem now
      (C(baud), C(parity), C(data_bits), C(stop_bits), and C(options) as veskctl's options).
  returned: when the interface settings changed
  type: dict
  sample: {"baud": 9600, "parity": "even", "data_bits": 8, "stop_bits": 1, "options": "-b 9600 --parity even"}
diff:
  description: With C(--diff), C(before) and C(after) of each group that changes.
  returned: in diff mode
  type: dict
msg:
  description: On failure, veskctl's own failure text (or the module's, for a bad parameter or a missing veskctl).
  returned: failure
  type: str
error_code:
  description:
    - On failure, the code of veskctl's JSON output (C(wrong_modem), C(port_open_failed), C(no_answer),
      C(refused), C(bad_profile), ...), C(invalid_value) for a parameter refused before veskctl ran,
      C(veskctl_not_found) when veskctl is missing, C(bad_output) when it printed no object of schema 1.
  returned: failure
  type: str
  sample: wrong_modem
rc:
  description: On failure, veskctl's exit status.
  returned: failure when veskctl ran
  type: int
  sample: 1
hint:
  description: On failure, veskctl's hint, when it gives one.
  returned: failure, sometimes
  type: str
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.vesk.modem.plugins.module_utils.common import (
    connection_options,
    find_veskctl,
    run_module,
    run_veskctl,
)
from ansible_collections.vesk.modem.plugins.module_utils.veskctl import (
    BAUD_RATES,
    DATA_BITS,
    MESSAGES,
    PARITIES,
    STOP_BITS,
    VeskctlFailure,
    guard_profile,
    load_profile,
    write_argv,
    write_diff,
    write_result,
    write_values,
)

PROFILE_LIMIT = 1024 * 1024


def read_user_profile(path):
    try:
        if not os.path.isfile(path):
            raise IOError("not a regular file")
        if os.path.getsize(path) > PROFILE_LIMIT:
            raise IOError("larger than 1 MiB")
        with open(path, "rb") as f:
            return load_profile(path, f.read().decode("utf-8"))
    except (IOError, OSError, UnicodeDecodeError) as e:
        raise VeskctlFailure(MESSAGES["profile_unreadable"].format(path, e), "bad_profile")


def main():
    uart_options = dict(
        baud=dict(type="int", choices=list(BAUD_RATES)),
        parity=dict(type="str", choices=list(PARITIES)),
        stop_bits=dict(type="int", choices=list(STOP_BITS)),
        data_bits=dict(type="int", choices=list(DATA_BITS)),
        timeout_ms=dict(type="int"),
    )
    module = AnsibleModule(
        argument_spec=connection_options(
            pan_id=dict(type="str"),
            channels=dict(type="list", elements="int"),
            uart=dict(type="dict", options=uart_options),
            profile=dict(type="path"),
            any_modem=dict(type="bool", default=False),
            expected_serial=dict(type="str"),
        ),
        required_one_of=[("pan_id", "channels", "uart", "profile")],
        supports_check_mode=True,
    )

    def work():
        params = dict(module.params)
        values = write_values(params)
        veskctl = find_veskctl(module)
        profile_path = params.get("profile")
        if params.get("expected_serial") is not None:
            user = read_user_profile(profile_path) if profile_path else None
            guard = guard_profile(values, params["expected_serial"], user, profile_path, params["any_modem"])
            fd, profile_path = tempfile.mkstemp(prefix="vesk-profile-", suffix=".json", dir=module.tmpdir)
            with os.fdopen(fd, "w") as f:
                json.dump(guard, f)
            # The guard profile names the expected modem; --any-modem would skip that check.
            params["any_modem"] = False
        argv = write_argv(veskctl, params, values, profile_path, dry_run=module.check_mode)
        obj = run_veskctl(module, argv)
        result = write_result(obj, module.check_mode)
        result["port"] = obj.get("port")
        if module._diff:
            result["diff"] = write_diff(obj, obj.get("port"))
        return result

    run_module(module, work)


if __name__ == "__main__":
    main()
