# Unity builds (CMAKE_UNITY_BUILD: on in the asan preset, and in CI's release
# tree through scripts/build): batches of a target's files compile as one, so
# the headers they share are parsed once per batch, which more than halves
# the compile time. Files whose file-local names (anonymous namespaces,
# static functions) clash with another file's of the same batch compile on
# their own: list them here, relative to the repository root.
set(TUNDO_UNITY_SKIPPED
)
foreach(file IN LISTS TUNDO_UNITY_SKIPPED)
  # Source properties belong to the folder whose CMakeLists.txt made the
  # target: the top folder, or tests/<module>.
  string(REGEX MATCH "^(tests/[^/]+|[^/]+)" dir ${file})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
