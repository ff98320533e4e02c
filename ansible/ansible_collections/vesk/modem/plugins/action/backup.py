# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.
"""vesk.modem.backup with dest_on=controller: the module reads the modem on the managed host
and returns the profile; this plugin stores it on the controller, only when it differs."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os
import tempfile

from ansible.module_utils.common.text.converters import to_bytes
from ansible.plugins.action import ActionBase

from ansible_collections.vesk.modem.plugins.module_utils.veskctl import (
    MESSAGES,
    VeskctlFailure,
    backup_path,
    same_backup,
)


class ActionModule(ActionBase):
    TRANSFERS_FILES = False

    def run(self, tmp=None, task_vars=None):
        result = super(ActionModule, self).run(tmp, task_vars)
        del tmp
        try:
            result.update(self._execute_module(module_name="vesk.modem.backup", module_args=self._task.args,
                                               task_vars=task_vars))
        finally:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        if self._task.args.get("dest_on", "host") != "controller" or result.get("failed"):
            return result
        return self._store_on_controller(result)

    def _store_on_controller(self, result):
        content = result.pop("content", None)
        if content is None:
            result.update(failed=True, msg=MESSAGES["no_backup_content"])
            return result
        given = str(self._task.args["dest"])
        dest = self._loader.path_dwim(os.path.expanduser(given))
        if given.endswith("/"):
            dest += "/"  # a folder, also one that is not there yet (the write then fails)
        try:
            dest = backup_path(dest, os.path.isdir(dest), result.get("serial_number"))
        except VeskctlFailure as failure:
            result.update(failed=True, **failure.result())
            return result
        data = to_bytes(content)
        try:
            with open(dest, "rb") as f:
                changed = not same_backup(f.read().decode("utf-8"), content)
        except (IOError, OSError, UnicodeDecodeError):
            changed = True
        if changed and not self._play_context.check_mode:
            temp = None
            try:
                fd, temp = tempfile.mkstemp(prefix=".vesk-backup-", dir=os.path.dirname(dest) or ".")
                with os.fdopen(fd, "wb") as f:
                    f.write(data)
                os.chmod(temp, 0o644)
                os.replace(temp, dest)
            except (IOError, OSError) as e:
                if temp and os.path.exists(temp):
                    os.unlink(temp)
                result.update(failed=True, msg=MESSAGES["backup_not_written"].format(dest, e),
                              error_code="file_write_failed")
                return result
        result.update(changed=changed, dest=dest)
        return result
