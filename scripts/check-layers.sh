#!/usr/bin/env bash
# Checks that every include between src/ folders runs down the layer order: a folder may include
# headers of its own folder and of the layers it depends on (directly or through them), never of a
# folder above it. Exit status 1 and one line per offending include when it does not hold.
#
# usage: scripts/check-layers.sh [source root, default: the repository this script is in]
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}

# The layers from the bottom up, each with the layers it depends on (the same order and the same
# dependencies as the PUBLIC_LIBS of src/<folder>/CMakeLists.txt). A dependency must name a layer
# listed before it; "*" means every layer before it. Folders not yet written may stand here.
layers=(
    "text:"
    "pascal:text"
    "i18n:"
    "core:text i18n"
    "db:core"
    "ui:core"
    "controls:db ui"
    "forms:controls"
    "actions:forms"
    "report:db pascal"
    "services:core"
    "script:actions report services pascal"
    "settings:db ui controls"
    "startup:*"
)
# Executables above the libraries, and the layers they use (one or more).
programs=(
    "app:startup"
    "tools/quorix-script:pascal"
    "tools/quorix-pictures:forms"
    "tools/quorix-report:report services"
)

declare -A position reach
order=()
fail=0
for entry in "${layers[@]}"; do
    name=${entry%%:*}
    deps=${entry#*:}
    if [[ $deps == "*" ]]; then
        deps="${order[*]}"
    fi
    closure=" $name "
    for dep in $deps; do
        if [[ -z ${position[$dep]+x} ]]; then
            echo "layer table: $name depends on $dep, which is not a layer below it" >&2
            fail=1
            continue
        fi
        closure+="${reach[$dep]} "
    done
    position[$name]=${#order[@]}
    order+=("$name")
    reach[$name]=$closure
done

# Prints the src/ folder a quoted include names, or nothing when it names none.
folder_of_include() { # <including file, relative to root> <included path>
    local file=$1 inc=$2 resolved
    if [[ $inc == ../* || $inc == ./* ]]; then
        resolved=$(realpath -m --relative-to="$root/src" "$root/$(dirname "$file")/$inc")
    else
        resolved=$inc
    fi
    local top=${resolved%%/*}
    if [[ $resolved == */* && -n ${position[$top]+x} ]]; then
        echo "$top"
    fi
}

check_tree() { # <directory relative to root> <layers it may include>
    local dir=$1 allowed=$2 file line inc target
    [[ -d $root/$dir ]] || return 0
    while IFS= read -r file; do
        while IFS= read -r line; do
            inc=${line#*\"}
            inc=${inc%%\"*}
            target=$(folder_of_include "$file" "$inc")
            [[ -z $target ]] && continue
            if [[ $allowed != *" $target "* ]]; then
                local why="not a layer it depends on"
                local self=${dir#src/}
                if [[ -n ${position[$self]+x} && ${position[$target]} -gt ${position[$self]} ]]; then
                    why="a layer above it"
                fi
                echo "$file: includes \"$inc\": $target is $why" >&2
                fail=1
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$file" || true)
    done < <(cd "$root" && find "$dir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
}

for name in "${order[@]}"; do
    check_tree "src/$name" "${reach[$name]}"
done
for entry in "${programs[@]}"; do
    dir=${entry%%:*}
    allowed=""
    for dep in ${entry#*:}; do
        allowed+="${reach[$dep]} "
    done
    check_tree "$dir" "$allowed"
done

# A folder under src/ that the table does not know has no place in the order yet.
for d in "$root"/src/*/; do
    name=$(basename "$d")
    if [[ -z ${position[$name]+x} ]]; then
        echo "src/$name: not in the layer table of scripts/check-layers.sh" >&2
        fail=1
    fi
done

if [[ $fail -ne 0 ]]; then
    echo "layer check failed" >&2
    exit 1
fi
echo "layer check passed: ${order[*]}"
