# SPDX-License-Identifier: GPL-3.0-or-later
# Completion of terramold-cli for bash: its commands, each command's options, the values of the
# options that take a few, and map files (render: pictures too) where a file goes.

_terramold_cli_files() {  # _terramold_cli_files WORD EXTENSION...: files of those, and folders
    local word="$1" f ext lower
    shift
    local IFS=$'\n'
    for f in $(compgen -f -- "$word"); do
        if [[ -d "$f" ]]; then
            COMPREPLY+=("$f/")
            continue
        fi
        lower="$(printf '%s' "$f" | tr '[:upper:]' '[:lower:]')"
        for ext in "$@"; do
            if [[ "$lower" == *"$ext" ]]; then
                COMPREPLY+=("$f")
                break
            fi
        done
    done
}

_terramold_cli() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
    local commands="new info validate convert compile render help"
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command="${COMP_WORDS[1]}" options
    case "$prev" in
        --game-dir)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --from | --to)
            COMPREPLY=($(compgen -W "pmk pmp" -- "$cur"))
            return
            ;;
        --grid)
            COMPREPLY=($(compgen -W "1 2 3" -- "$cur"))
            return
            ;;
        --random-id | --camera | --zoom | --size)
            return
            ;;
    esac
    case "$command" in
        new) options="--random-id --to --quiet --help" ;;
        info) options="--json --from --game-dir --quiet --help" ;;
        validate) options="--json --quiet --from --game-dir --help" ;;
        convert) options="--random-id --from --to --game-dir --quiet --help" ;;
        compile) options="--reference --camera --random-id --from --game-dir --quiet --help" ;;
        render)
            options="--camera --zoom --wireframe --grid --size --fit --waypoints --any-name"
            options+=" --game-dir --help"
            ;;
        help)
            ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "${commands% help}" -- "$cur"))
            return
            ;;
        *) return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    compopt -o filenames -o nospace 2>/dev/null
    if [[ "$command" == render ]]; then
        _terramold_cli_files "$cur" .pmk .pmp .png
    else
        _terramold_cli_files "$cur" .pmk .pmp
    fi
}

complete -F _terramold_cli terramold-cli
