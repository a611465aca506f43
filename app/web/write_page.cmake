# cmake -DPAGE=index.html -DSCRIPT=page.js -DWORKLET=sound_worklet.js -DWORKER=record_worker.js
#       -DOUTPUT=out.html -P write_page.cmake
# Writes PAGE with its script, its audio worklet and its record mode's
# worker in place of the lines that name them, so that the page is one file.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
file(READ ${WORKLET} worklet)
file(READ ${WORKER} worker)
string(REPLACE "<!-- sound_worklet.js -->" "${worklet}" page "${page}")
string(REPLACE "<!-- record_worker.js -->" "${worker}" page "${page}")
string(REPLACE "<!-- page.js -->" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
