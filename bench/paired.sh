#!/usr/bin/env bash
# paired.sh [--load N] [--peer 'COMMAND'] TREE MIRSEK-FIND... -- ARGS...: times several builds
# of mirsek-find on one search of TREE, in turn with each other and with a peer, warm cache,
# to tell whether a change helps on a machine whose load moves: each round runs every build
# once and the peer once, so a change in the load falls on all of them.
#
# Prints per command the median wall time, its ratio to the peer's (above 1 we are slower),
# the median processor time (user + system) and the median count of context switches
# (voluntary + involuntary): a wait that sleeps or naps shows in the last, one that spins in
# the processor time.
#
#   --load N        N busy loops compete for the processors through the whole run
#   --peer COMMAND  the peer, a shell command line with TREE as {} (default: rg on the first
#                   word of ARGS' --qry, or fdfind on --msk)
#   RUNS            rounds (default 9)
#
# For instance: bench/paired.sh --load 15 /work/tree/linux-source-6.1 old/mirsek-find \
#   build/release/bin/mirsek-find -- --qry=mirsekneedle --cmd=SC
set -u

LOAD=0
PEER=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --load) LOAD=${2:-}; shift 2 || true ;;
    --peer) PEER=${2:-}; shift 2 || true ;;
    *) break ;;
  esac
done
[[ $LOAD =~ ^[0-9]+$ ]] || { echo "paired.sh: --load takes a count of busy loops" >&2; exit 2; }
if [[ $# -lt 3 || $1 == -h || $1 == --help ]]; then
  echo "usage: $0 [--load N] [--peer 'COMMAND'] TREE MIRSEK-FIND... -- ARGS..." >&2
  exit 2
fi
TREE=$1
shift
BUILDS=()
while [[ $# -gt 0 && $1 != -- ]]; do BUILDS+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
ARGS=("$@")
[[ -d $TREE ]] || { echo "paired.sh: not a folder: $TREE" >&2; exit 2; }
[[ ${#BUILDS[@]} -gt 0 && ${#ARGS[@]} -gt 0 ]] || { echo "paired.sh: builds and ARGS needed" >&2; exit 2; }
for b in "${BUILDS[@]}"; do
  [[ -x $b ]] || { echo "paired.sh: not a program: $b" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "paired.sh: /usr/bin/time is needed (package time)" >&2; exit 2; }
RUNS=${RUNS:-9}
export LC_ALL=C

# The peer: the same search by rg or fdfind unless given; a shell command line.
if [[ -z $PEER ]]; then
  for a in "${ARGS[@]}"; do
    case $a in
      --qry=*) read -r -a W <<<"${a#--qry=}"; PEER="rg -uuu -l -F -- $(printf %q "${W[0]}") {}" ;;
      --msk=*) [[ -z $PEER ]] && PEER="fdfind -HI -g -i $(printf %q "${a#--msk=}") {}" ;;
    esac
  done
fi
PEERCMD=()
[[ -n $PEER ]] && PEERCMD=(bash -c "${PEER//\{\}/$(printf %q "$TREE")}")

TMP=$(mktemp -d)
LOADERS=()
stop() { [[ ${#LOADERS[@]} -gt 0 ]] && kill "${LOADERS[@]}" 2>/dev/null; rm -rf "$TMP"; }
trap stop EXIT
for ((i = 0; i < LOAD; i++)); do
  (exec -a paired-busy-loop bash -c 'while :; do :; done') &
  LOADERS+=($!)
done

# One timed run of "$@": appends wall ms, processor ms and switches to the file $1.
timed() {
  local out=$1 t0 t1
  shift
  t0=$(date +%s%N)
  /usr/bin/time -f '%U %S %w %c' -o "$TMP/t" "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  # the last line: a status other than 0 (nothing found) comes first
  tail -n1 "$TMP/t" | awk -v w=$(((t1 - t0) / 1000)) \
    '{printf "%.1f %.0f %d\n", w / 1000, ($1 + $2) * 1000, $3 + $4}' >>"$out"
}
median() {  # column
  awk -v c="$1" '{print $c}' | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

# warm-up
for b in "${BUILDS[@]}"; do "$b" --dir="$TREE" "${ARGS[@]}" >/dev/null 2>&1; done
[[ ${#PEERCMD[@]} -gt 0 ]] && "${PEERCMD[@]}" >/dev/null 2>&1
for ((r = 0; r < RUNS; r++)); do
  for k in "${!BUILDS[@]}"; do timed "$TMP/$k" "${BUILDS[k]}" --dir="$TREE" "${ARGS[@]}"; done
  [[ ${#PEERCMD[@]} -gt 0 ]] && timed "$TMP/peer" "${PEERCMD[@]}"
done

echo "paired.sh: $(date -u '+%H:%M UTC'), $RUNS rounds, $LOAD busy loops, $(nproc) processors"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)   search: ${ARGS[*]}   peer: ${PEER:-none}"
echo
echo "| command | wall ms | ratio to peer | processor ms | context switches |"
echo "|---|---|---|---|---|"
p=""
[[ -f $TMP/peer ]] && p=$(median 1 <"$TMP/peer")
for k in "${!BUILDS[@]}" peer; do
  [[ -f $TMP/$k ]] || continue
  if [[ $k == peer ]]; then label=$PEER; else label=${BUILDS[k]}; fi
  w=$(median 1 <"$TMP/$k")
  r=$(awk -v a="$w" -v b="$p" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }')
  echo "| $label | $w | $r | $(median 2 <"$TMP/$k") | $(median 3 <"$TMP/$k") |"
done
