# bash completion for mirsek-find and mirsek: the options, folders after --dir= and
# --index-root= (and, for mirsek-find, after either as its own word), the modes after --mtc= and, for mirsek, a folder
# after "--".
_mirsek_complete() {
  local cur=${COMP_WORDS[COMP_CWORD]} opt='' prefix='' i
  # With "=" a word break (bash's default) "--dir=/us" arrives as "--dir" "=" "/us".
  if [[ $cur == = ]]; then
    opt=${COMP_WORDS[COMP_CWORD - 1]}
    cur=''
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    opt=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    opt=${cur%%=*}
    prefix=$opt=
    cur=${cur#*=}
  elif ((COMP_CWORD >= 2)) && [[ $1 == mirsek-find ]]; then
    # mirsek-find also takes a value as the word after its option.
    case ${COMP_WORDS[COMP_CWORD - 1]} in
      --dir | --msk | --qry | --cmd | --mtc | --also-msk | --skip-dir | --threads | --index-root)
        opt=${COMP_WORDS[COMP_CWORD - 1]}
        ;;
    esac
  fi
  # After "--" the window takes a folder.
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- && $1 == mirsek ]]; then opt=--dir; break; fi
  done
  case $opt in
    --dir | --index-root)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      ;;
    --mtc) mapfile -t COMPREPLY < <(compgen -W 'ANY ALL EXACT' -- "$cur") ;;
    --cmd) mapfile -t COMPREPLY < <(compgen -W 'S SW SC SWC W C WC N' -- "$cur") ;;
    --msk | --qry | --also-msk | --skip-dir | --threads) COMPREPLY=() ;;
    *)
      local opts='--dir= --msk= --qry= --cmd= --mtc='
      if [[ $1 == mirsek-find ]]; then
        opts+=' --also-msk= --skip-dir= --regex --unicode-case --threads= --print0 -0 --rows --no-messages -s'
        opts+=' --index --update-index --index-status --index-root='
        opts+=' --help -h'
        opts+=' --version -V'
      else
        opts+=' --run -- --help -h --version -V'
      fi
      mapfile -t COMPREPLY < <(compgen -W "$opts" -- "$cur")
      [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      return 0
      ;;
  esac
  ((${#prefix})) && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
  return 0
}
complete -F _mirsek_complete mirsek-find mirsek
