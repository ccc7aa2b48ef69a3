# bash completion for tidewright-cli(1)

# The names of the shipped export templates, from the folder beside the real program.
_tidewright_cli_templates()
{
    local program folder file
    program=$(command -v tidewright-cli) || return
    folder=$(dirname -- "$(readlink -f -- "$program")")/templates
    for file in "$folder"/*; do
        [[ -f $file ]] && printf '%s\n' "$(basename -- "${file%.*}")"
    done
}

_tidewright_cli()
{
    local cur prev words cword
    _init_completion -s || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W 'dump repair convert validate export upload enclosure help' -- "$cur"))
        fi
        return
    fi

    case $prev in
        -o | --output | --key)
            _filedir
            return
            ;;
        --image-folder)
            _filedir -d
            return
            ;;
        --to)
            COMPREPLY=($(compgen -W 'atom jsonfeed' -- "$cur"))
            return
            ;;
        --url)
            if [[ $command == enclosure ]]; then
                COMPREPLY=($(compgen -W 'https:// http://' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'ftp:// ftps:// sftp://' -- "$cur"))
            fi
            compopt -o nospace
            return
            ;;
        --user | --fingerprint)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options='--help'
        case $command in
            repair) options+=' -o --output' ;;
            convert) options+=' --to -o --output' ;;
            validate) options+=' --json' ;;
            upload) options+=' --url --user --images --image-folder --key --fingerprint --active' ;;
            enclosure) options+=' --url' ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # The first file of export is a template: a shipped one by name, or a file.
    if [[ $command == export ]]; then
        local files=0
        for ((i = i + 1; i < cword; i++)); do
            [[ ${words[i]} != -* ]] && ((files++))
        done
        if ((files == 0)); then
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(_tidewright_cli_templates)" -- "$cur"))
            _filedir
            return
        fi
    fi
    _filedir
} &&
    complete -F _tidewright_cli tidewright-cli
