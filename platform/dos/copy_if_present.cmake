# Copies FROM to TO when FROM exists, and removes a stale TO when it does not.
# The output folder may not exist yet in a fresh parallel build.
get_filename_component(to_dir ${TO} DIRECTORY)
file(MAKE_DIRECTORY ${to_dir})
if(EXISTS ${FROM})
  file(COPY_FILE ${FROM} ${TO} ONLY_IF_DIFFERENT)
elseif(EXISTS ${TO})
  file(REMOVE ${TO})
endif()
