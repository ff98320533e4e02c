# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.
"""What the vesk.modem modules share on top of AnsibleModule: the connection options,
finding veskctl, running it and failing a task the same way everywhere."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os

from ansible_collections.vesk.modem.plugins.module_utils.veskctl import (
    BAUD_RATES,
    DATA_BITS,
    MESSAGES,
    PARITIES,
    STOP_BITS,
    VESKCTL_NOT_FOUND,
    InputError,
    VeskctlFailure,
    parse_output,
)


def connection_options(**more):
    """The options of every module: the port, the PC's line, the path of veskctl."""
    options = dict(
        port=dict(type="str", required=True),
        veskctl=dict(type="path"),
        baud=dict(type="int", choices=list(BAUD_RATES)),
        parity=dict(type="str", choices=list(PARITIES)),
        data_bits=dict(type="int", choices=list(DATA_BITS)),
        stop_bits=dict(type="int", choices=list(STOP_BITS)),
    )
    options.update(more)
    return options


def find_veskctl(module):
    """The path of veskctl on the managed host: the option veskctl, else PATH."""
    given = module.params.get("veskctl")
    if given:
        if os.sep not in given:
            found = module.get_bin_path(given)
            if found:
                return found
        elif os.path.isfile(given) and os.access(given, os.X_OK):
            return given
        raise VeskctlFailure(MESSAGES["not_found"].format(given), VESKCTL_NOT_FOUND)
    found = module.get_bin_path("veskctl")
    if not found:
        raise VeskctlFailure(MESSAGES["not_found"].format("veskctl in PATH"), VESKCTL_NOT_FOUND)
    return found


def run_veskctl(module, argv):
    """Runs veskctl (no shell) and returns its one object; VeskctlFailure when it failed."""
    rc, stdout, stderr = module.run_command(argv)
    return parse_output(rc, stdout, stderr)


def run_module(module, work):
    """Calls work(); its input errors and veskctl's failures fail the task with msg,
    error_code and rc; otherwise the task ends with work's result."""
    try:
        result = work()
    except InputError as e:
        module.fail_json(msg=str(e), error_code="invalid_value")
    except VeskctlFailure as failure:
        module.fail_json(**failure.result())
    module.exit_json(**result)
