#!/usr/bin/env bash
# Checks the search's node signatures that are too slow for the tests: runs bench_search for each
# recorded line of the chosen depths (every technique on, and each one switched off) and compares
# its total with tests/data/assinaturas_busca.txt. Prints OK or the difference per line.
# Usage: bench/assinaturas.sh [bench_search binary] [depths, default "9 11"]
# JOBS=n runs n searches at once (default 4). Exit status 1 when any total differs.
# Depth 9 with pvs switched off searches about 800 million nodes: several minutes on its own.
set -uo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
binario="${1:-$raiz/build/bench/bench_search}"
profundidades="${2:-9 11}"
dados="$raiz/tests/data/assinaturas_busca.txt"
[ -x "$binario" ] || { echo "no executable $binario (build first)" >&2; exit 2; }

verifica() {
    local binario="$1" prof="$2" lista="$3" esperado="$4" args obtido
    args=("$prof")
    [ "$lista" != none ] && args+=("$lista")
    obtido=$("$binario" "${args[@]}" 2>&1 >/dev/null | sed -n 's/^signature (total nodes): //p')
    if [ "$obtido" = "$esperado" ]; then
        printf 'depth %-2s off %-5s OK %s\n' "$prof" "$lista" "$esperado"
    else
        printf 'depth %-2s off %-5s DIFFERS: recorded %s, got %s (%+d)\n' "$prof" "$lista" "$esperado" \
            "${obtido:-nothing}" "$(( ${obtido:-0} - esperado ))"
        return 1
    fi
}
export -f verifica

linhas=$(awk -v p=" $profundidades " '!/^#/ && NF && index(p, " " $1 " ") { print $1, $2, $3 }' "$dados")
[ -n "$linhas" ] || { echo "no recorded signature for depths $profundidades" >&2; exit 2; }
if printf '%s\n' "$linhas" | xargs -P "${JOBS:-4}" -L 1 bash -c 'verifica "$0" "$1" "$2" "$3"' "$binario"; then
    echo "all signatures OK"
else
    echo "SIGNATURES DIFFER"
    exit 1
fi
