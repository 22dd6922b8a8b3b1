! Reads a pen-plot file with unformatted sequential READs of 200 REAL*4
! and writes, for each record, its number and six of its words: 1, 2, 3,
! 198, 199 and 200.  The record count ends the output.
program penplot_records
  implicit none
  character(len=512) :: name
  real(kind=4) :: rec(200)
  integer :: n, ios
  call get_command_argument(1, name)
  open(10, file=trim(name), status='old', form='unformatted', access='sequential', iostat=ios)
  if (ios /= 0) then
    write(*, '(a)') 'cannot open'
    stop 1
  end if
  n = 0
  do
    read(10, iostat=ios) rec
    if (ios /= 0) exit
    n = n + 1
    write(*, '(i6, 6es16.8)') n, rec(1), rec(2), rec(3), rec(198), rec(199), rec(200)
  end do
  write(*, '(a, i6)') 'records', n
end program penplot_records
