! Writes values through the long-term response file's record format, as the
! reference for the bytes of the response file.
! Input (list-directed, standard input): values per record, number of
! values, the values.  Output: the records on standard output.
program lts_record_format
  implicit none
  integer :: npr, nv, i
  real, allocatable :: v(:)
  character(len=30) :: fmt
  read (*, *) npr, nv
  allocate (v(max(nv, 1)))
  if (nv > 0) read (*, *) (v(i), i = 1, nv)
  write (fmt, '(A,I0,A)') '(1X,', npr, 'G13.5)'
  write (*, fmt) (v(i), i = 1, nv)
  deallocate (v)
end program lts_record_format
