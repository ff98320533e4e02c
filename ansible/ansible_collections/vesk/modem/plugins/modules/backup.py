#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: backup
short_description: Back up a VESK radio modem's settings to a profile file
version_added: "1.0.0"
description:
  - Reads everything of the modem on a serial port of the managed host with C(veskctl backup)
    and stores it as a profile file (JSON, with the modem's identity), on the managed host or
    on the controller.
  - The file is replaced only when the settings in it differ (its C(meta), when and where the
    backup was taken, is not compared), so a second backup of an unchanged modem reports no
    change and keeps the first one's file. Only read requests reach the modem.
  - The file is the one C(vesk.modem.config) takes as I(profile) and C(veskctl write --profile)
    restores; it is refused on another modem unless I(any_modem) is set there.
extends_documentation_fragment:
  - vesk.modem.connection
options:
  dest:
    description:
      - The profile file to write. When it is an existing folder or ends with C(/), the file is
        C(DEST/<serial number>.json). The folder must exist.
      - With I(dest_on=host), an absolute path on the managed host.
      - With I(dest_on=controller), a path on the controller; a relative path is taken from
        the playbook's folder.
    type: path
    required: true
  dest_on:
    description:
      - Where I(dest) is.
    type: str
    choices: [host, controller]
    default: host
attributes:
  check_mode:
    support: full
    description: The modem is read; the file is not written, and the task reports whether it would be.
  diff_mode:
    support: none
author:
  - Tavrelo
"""

EXAMPLES = r"""
- name: Back up every modem to the controller, one file per serial number
  vesk.modem.backup:
    port: "{{ item.port }}"
    dest: "backups/{{ inventory_hostname }}/"
    dest_on: controller
  loop: "{{ modems }}"

- name: Back up on the gateway itself
  vesk.modem.backup:
    port: /dev/ttyUSB0
    dest: /var/backups/vesk/modem.json
"""

RETURN = r"""
dest:
  description: The file written (or compared, when nothing changed).
  returned: success
  type: str
  sample: /var/backups/vesk/100000001.json
serial_number:
  description: The serial number of the modem.
  returned: success
  type: str
  sample: "100000001"
modem:
  description: The modem as read, with snake_case keys (as I(modem) of C(vesk.modem.info)).
  returned: success
  type: dict
backup:
  description: The profile as stored in the file (keys as in the file, camelCase).
  returned: success
  type: dict
  sample: {"schema": 1, "kind": "veskctl-profile", "panId": "1a2b", "channels": [11, 12]}
port:
  description: The port as veskctl named it.
  returned: success
  type: str
msg:
  description: On failure, veskctl's own failure text (or the module's).
  returned: failure
  type: str
error_code:
  description:
    - On failure, the code of veskctl's JSON output (C(port_open_failed), C(no_answer), C(file_write_failed), ...),
      C(invalid_value) for a parameter refused before veskctl ran, C(veskctl_not_found) when veskctl is missing.
  returned: failure
  type: str
rc:
  description: On failure, veskctl's exit status.
  returned: failure when veskctl ran
  type: int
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
    MESSAGES,
    InputError,
    backup_argv,
    backup_path,
    modem_info,
    same_backup,
)


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8")
    except (IOError, OSError, UnicodeDecodeError):
        return None


def main():
    module = AnsibleModule(
        argument_spec=connection_options(
            dest=dict(type="path", required=True),
            dest_on=dict(type="str", choices=["host", "controller"], default="host"),
        ),
        supports_check_mode=True,
    )

    def work():
        params = module.params
        on_host = params["dest_on"] == "host"
        dest = params["dest"]
        if on_host and not dest.startswith("/"):
            raise InputError(MESSAGES["dest_not_absolute"].format(params["dest"]))
        veskctl = find_veskctl(module)
        fd, taken = tempfile.mkstemp(prefix="vesk-backup-", suffix=".json", dir=module.tmpdir)
        os.close(fd)
        obj = run_veskctl(module, backup_argv(veskctl, params, taken))
        content = read_text(taken)
        result = dict(port=obj.get("port"), serial_number=obj.get("serialNumber"), modem=modem_info(obj))
        result["backup"] = json.loads(content)
        if not on_host:
            # The action plugin of this module writes it on the controller.
            result.update(changed=False, dest=dest, content=content)
            return result
        dest = backup_path(dest, os.path.isdir(dest), obj.get("serialNumber"))
        changed = not same_backup(read_text(dest), content)
        if changed and not module.check_mode:
            module.atomic_move(taken, dest)
        result.update(changed=changed, dest=dest)
        return result

    run_module(module, work)


if __name__ == "__main__":
    main()
