# cmake -DPAGE=index.html -DSCRIPT=page.js -DWORKLET=sound_worklet.js -DOUTPUT=out.html -P write_page.cmake
# Writes PAGE with its script and its audio worklet in place of the lines
# that name them, so that the page is one file.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
file(READ ${WORKLET} worklet)
string(REPLACE "<!-- sound_worklet.js -->" "${worklet}" page "${page}")
string(REPLACE "<!-- page.js -->" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
