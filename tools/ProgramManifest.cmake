# Writes MANIFEST: every file under STAGE, one path relative to it a line, in
# order. The package check compares the package against this list.
#   cmake -DSTAGE=folder -DMANIFEST=file -P ProgramManifest.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "nothing was placed in ${STAGE}")
endif()
list(SORT files)
list(JOIN files "\n" text)
file(WRITE ${MANIFEST}.tmp "${text}\n")
file(RENAME ${MANIFEST}.tmp ${MANIFEST})
