# bash completion for veskctl(1).
# The commands and options are read from veskctl's own --help (of the program and of the
# command being typed), so the completion follows the program; the values of a few options
# are the lists they accept, and the ports are those "veskctl ports" shows.

# Prints one "KIND<TAB>NAME<TAB>DESCRIPTION" line per command (cmd), flag (opt) and option
# that takes a value (val) of "$@ --help".
_veskctl_help()
{
    "$@" --help 2>/dev/null | awk '
        /^[^ ]/ { section = ($0 ~ /:$/) ? substr($0, 1, length($0) - 1) : ""; next }
        /^  [^ ]/ {
            line = substr($0, 3)
            gap = match(line, /  +/)
            head = gap ? substr(line, 1, gap - 1) : line
            desc = gap ? substr(line, gap + RLENGTH) : ""
            n = split(head, part, " ")
            if (section == "Subcommands") { print "cmd\t" part[1] "\t" desc; next }
            if (part[1] !~ /^-/) next
            kind = (n >= 2 && part[2] ~ /^[A-Z]/) ? "val" : "opt"
            count = split(part[1], names, ",")
            for (i = 1; i <= count; i++) print kind "\t" names[i] "\t" desc
        }'
}

_veskctl()
{
    local cur prev words cword split
    _init_completion -s || return

    local prog=${words[0]} kind name desc command="" i
    local -a commands=() options=()
    local -A valued=()
    while IFS=$'\t' read -r kind name desc; do
        case $kind in
            cmd) commands+=("$name") ;;
            val) valued[$name]=1; options+=("$name") ;;
            opt) options+=("$name") ;;
        esac
    done < <(_veskctl_help "$prog")

    # The command is the first word that is neither an option nor an option's value.
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
            [[ ${words[i]} != *=* && -n ${valued[${words[i]}]:-} ]] && ((i++))
            continue
        fi
        command=${words[i]}
        break
    done
    if [[ -n $command ]]; then
        local -A known=()
        for name in "${options[@]}"; do known[$name]=1; done
        while IFS=$'\t' read -r kind name desc; do
            [[ -n ${known[$name]:-} ]] && continue
            case $kind in
                val) valued[$name]=1; options+=("$name") ;;
                opt) options+=("$name") ;;
            esac
        done < <(_veskctl_help "$prog" "$command")
    fi

    case $prev in
        -p | --port)
            if [[ $cur == /* ]]; then
                _filedir
            else
                COMPREPLY=($(compgen -W "$("$prog" ports 2>/dev/null | awk '{ print $1 }')" -- "$cur"))
            fi
            return
            ;;
        -b | --baud | --uart-baud)
            COMPREPLY=($(compgen -W "1200 2400 4800 9600 14400 19200 38400 115200" -- "$cur"))
            return
            ;;
        --parity | --uart-parity)
            COMPREPLY=($(compgen -W "none even odd" -- "$cur"))
            return
            ;;
        --data-bits | --uart-data-bits)
            COMPREPLY=($(compgen -W "8 9" -- "$cur"))
            return
            ;;
        --stop-bits | --uart-stop-bits)
            COMPREPLY=($(compgen -W "1 2" -- "$cur"))
            return
            ;;
        --progress)
            COMPREPLY=($(compgen -W "text json" -- "$cur"))
            return
            ;;
        --channels)
            COMPREPLY=($(compgen -W "all" -- "$cur"))
            return
            ;;
        --ports)
            # A comma-separated list: complete its last name.
            local last=${cur##*,}
            local head=${cur%"$last"}
            COMPREPLY=($(compgen -P "$head" -W "$("$prog" ports 2>/dev/null | awk '{ print $1 }')" -- "$last"))
            compopt -o nospace
            return
            ;;
        --profile)
            _filedir json
            return
            ;;
        --log)
            _filedir
            return
            ;;
    esac
    if [[ -n ${valued[$prev]:-} ]]; then
        return  # a value nobody can guess
    fi
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    elif [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "${commands[*]}" -- "$cur"))
    elif [[ $command == backup ]]; then
        _filedir json  # the profile file to write
    fi
} && complete -F _veskctl veskctl
