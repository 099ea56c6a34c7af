# Run with -P: puts the page's script and the runner into the page
# template. A "</script" inside either would end its element early, so it
# is written with an escaped slash, which JavaScript reads the same.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
file(READ ${RUNNER} runner)
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "</script" "<\\/script" runner "${runner}")
string(REPLACE "@HALVANE-PAGE-SCRIPT@" "${script}" page "${page}")
string(REPLACE "@HALVANE-RUNNER@" "${runner}" page "${page}")
file(WRITE ${OUT} "${page}")
