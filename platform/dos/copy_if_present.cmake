# Copies FROM to TO when FROM exists, and removes a stale TO when it does not.
if(EXISTS ${FROM})
  file(COPY_FILE ${FROM} ${TO} ONLY_IF_DIFFERENT)
elseif(EXISTS ${TO})
  file(REMOVE ${TO})
endif()
