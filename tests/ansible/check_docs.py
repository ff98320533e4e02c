#!/usr/bin/python3
"""The modules' documentation, as ansible-doc reads it, against the modules themselves.

- every module has a description, examples and return values; every option a description
  and a type; every return value a description, `returned` and a type;
- the options each module gives AnsibleModule (names, type, required, default, choices,
  elements, suboptions) are the documented ones (what ansible-test's validate-modules
  checks, which cannot run without network here).

  ANSIBLE_COLLECTIONS_PATH=ansible ansible-doc --json vesk.modem.info ... | check_docs.py
"""

import importlib
import json
import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "ansible"))

ATTRIBUTES = (("type", "str"), ("required", False), ("default", None), ("choices", None), ("elements", None))


class OptionsTaken(Exception):
    pass


def options_of(module_name):
    """The options the module hands to AnsibleModule (taken; the module does not run)."""
    module = importlib.import_module("ansible_collections.vesk.modem.plugins.modules." + module_name)
    taken = {}

    def take(argument_spec, **_):
        taken.update(argument_spec)
        raise OptionsTaken()

    module.AnsibleModule = take
    try:
        module.main()
    except OptionsTaken:
        pass
    return taken


def compare(name, code, documented, prefix, problems):
    for key in sorted(set(code) ^ set(documented)):
        problems.append("%s: option %s%s is %s" % (name, prefix, key,
                                                    "not documented" if key in code else "documented but not taken"))
    for key in sorted(set(code) & set(documented)):
        for attribute, default in ATTRIBUTES:
            in_code = code[key].get(attribute, default)
            in_doc = documented[key].get(attribute, default)
            if in_code != in_doc:
                problems.append("%s: option %s%s: %s is %r in the code, %r in the documentation"
                                % (name, prefix, key, attribute, in_code, in_doc))
        if "options" in code[key] or "suboptions" in documented[key]:
            compare(name, code[key].get("options") or {}, documented[key].get("suboptions") or {},
                    prefix + key + ".", problems)


def main():
    docs = json.load(sys.stdin)
    problems = []
    for name in sys.argv[1:]:
        if name not in docs:
            problems.append(name + ": no documentation")
            continue
        entry = docs[name]
        doc = entry.get("doc") or {}
        if not doc.get("short_description") or not doc.get("description"):
            problems.append(name + ": no description")
        for option, value in (doc.get("options") or {}).items():
            if not value.get("description") or not value.get("type"):
                problems.append("%s: option %s lacks a description or a type" % (name, option))
        if not entry.get("examples") or not entry.get("return"):
            problems.append(name + ": no examples or no return values")
        for key, value in (entry.get("return") or {}).items():
            if not value.get("description") or not value.get("returned") or not value.get("type"):
                problems.append("%s: return value %s lacks a description, returned or type" % (name, key))
        compare(name, options_of(name.split(".")[-1]), doc.get("options") or {}, "", problems)
    print("\n".join(problems) or "%d modules documented as they are" % len(sys.argv[1:]))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
