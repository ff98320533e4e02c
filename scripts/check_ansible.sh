#!/usr/bin/env bash
# The vesk.modem Ansible collection (ansible/): complete ansible-doc of every module, the
# syntax of the example and test playbooks, the part of ansible-test sanity that runs offline,
# the unit tests of its module_utils, and the end-to-end playbooks on localhost against
# vesksim modems through the build's veskctl (BUILD_DIR, default build; built if missing).
# Ansible is Debian's ansible-core, run by Debian's /usr/bin/python3.
set -euo pipefail
cd "$(dirname "$0")/.."
# python3-venv: ansible-test runs its sanity tests in a virtual environment (made --without-pip)
./scripts/setup.sh ansible-core python3-venv
build_dir=${BUILD_DIR:-build}
python=/usr/bin/python3
collection=ansible/ansible_collections/vesk/modem
export ANSIBLE_COLLECTIONS_PATH="$PWD/ansible"
export ANSIBLE_NOCOLOR=1

if [ ! -x "$build_dir/tools/veskctl/veskctl" ] || [ ! -x "$build_dir/tools/vesksim/vesksim" ]; then
  [ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir" --parallel "$(nproc)" --target veskctl vesksim
fi

echo "-- ansible-doc: every module documents its options, return values and examples as it takes them"
modules=()
for file in "$collection"/plugins/modules/*.py; do
  modules+=("vesk.modem.$(basename "$file" .py)")
done
ansible-doc --json "${modules[@]}" | "$python" tests/ansible/check_docs.py "${modules[@]}"

echo "-- playbook syntax"
ansible-playbook -i ansible/examples/inventory.yml --syntax-check ansible/examples/site.yml
for playbook in tests/ansible/*.yml; do
  ansible-playbook -i localhost, --syntax-check "$playbook"
done

# ansible-test sanity installs each test's requirements from PyPI into a virtual environment
# of its own; without network only the tests that need nothing beyond ansible-core run here.
echo "-- ansible-test sanity (the tests that run offline)"
offline_tests=(action-plugin-docs compile empty-init future-import-boilerplate line-endings
  metaclass-boilerplate no-assert no-basestring no-dict-iteritems no-dict-iterkeys
  no-dict-itervalues no-get-exception no-illegal-filenames no-main-display no-smart-quotes
  no-unicode-literals replace-urlopen shebang symlinks use-argspec-type-path use-compat-six)
python_version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
(cd "$collection" && ansible-test sanity --python "$python_version" "${offline_tests[@]/#/--test=}")

echo "-- module_utils unit tests"
(cd ansible && "$python" -m unittest ansible_collections.vesk.modem.tests.unit.plugins.module_utils.test_veskctl)

echo "-- end-to-end playbooks against vesksim"
VESK_BUILD_DIR="$build_dir" "$python" tests/ansible/e2e_test.py
